/*
 * Builds character figures from primitive shapes: an avatar of visible parts under a "Model" node,
 * and a ragdoll whose bones carry a collider, a body and a visible limb. One bone table feeds both
 * the bare rig and the ragdoll, so their names and hierarchy agree. The overall scale sits on a
 * single node above the parts, and children copy the layer of their parent as they are made, so
 * that layer has to be set first. A ragdoll is returned inactive, with kinematic bodies and
 * disabled colliders, for the caller to switch on.
 */
#include "engine/render/AvatarBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/AvatarPoser.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"

#include <array>

namespace engine {

namespace {

enum class BoneShape { Box, Sphere, Capsule };

// One bone of the rig: its parent (index, -1 for the root), its place in the parent, and the limb
// it carries in the ragdoll (the collider matches the visible part).
struct Bone {
    const char* name;
    // Must be lower than the bone's own index, because parents are looked up among the bones
    // already made.
    int parent;
    // Unscaled offset from the parent bone. Hips at 0.95 and a leg at -0.08 put the leg joint at
    // 0.87, so a leg 0.84 long ends 0.03 above the root.
    Vector3 local;
    BoneShape shape;
    // Offset from the joint to the middle of the limb: a leg 0.84 tall centred at -0.42 hangs from
    // 0 down to -0.84.
    Vector3 partCenter;
    Vector3 size; // box size; sphere: x is the diameter; capsule: x diameter, y full height
    float mass;
    // This axis and the two limits below are read only for bones with a parent; the hips get no
    // joint and leave them at zero.
    Vector3 twistAxis;
    float twist; // +- degrees
    float swing; // degrees
    bool skin;   // head colour instead of body colour
};

// Child order follows the table: the hips hold the spine then the legs, the spine the head then
// the arms.
// clang-format off
const std::array<Bone, 7> kBones{{
    {AvatarBuilder::kHipsName, -1, {0.f, 0.95f, 0.f}, BoneShape::Box, {}, {0.42f, 0.22f, 0.26f}, 3.f, {}, 0.f, 0.f, false},
    {"mixamorig:Spine", 0, {0.f, 0.15f, 0.f}, BoneShape::Box, {0.f, 0.25f, 0.f}, {0.48f, 0.45f, 0.28f}, 3.f, {0.f, 1.f, 0.f}, 20.f, 30.f, false},
    {"mixamorig:LeftUpLeg", 0, {-0.12f, -0.08f, 0.f}, BoneShape::Capsule, {0.f, -0.42f, 0.f}, {0.18f, 0.84f, 0.18f}, 1.5f, {0.f, -1.f, 0.f}, 20.f, 60.f, false},
    {"mixamorig:RightUpLeg", 0, {0.12f, -0.08f, 0.f}, BoneShape::Capsule, {0.f, -0.42f, 0.f}, {0.18f, 0.84f, 0.18f}, 1.5f, {0.f, -1.f, 0.f}, 20.f, 60.f, false},
    {"mixamorig:Head", 1, {0.f, 0.45f, 0.f}, BoneShape::Sphere, {0.f, 0.12f, 0.f}, {0.45f, 0.45f, 0.45f}, 1.f, {0.f, 1.f, 0.f}, 20.f, 30.f, true},
    {"mixamorig:LeftArm", 1, {-0.32f, 0.42f, 0.f}, BoneShape::Capsule, {0.f, -0.28f, 0.f}, {0.14f, 0.56f, 0.14f}, 1.f, {0.f, -1.f, 0.f}, 30.f, 70.f, false},
    {"mixamorig:RightArm", 1, {0.32f, 0.42f, 0.f}, BoneShape::Capsule, {0.f, -0.28f, 0.f}, {0.14f, 0.56f, 0.14f}, 1.f, {0.f, -1.f, 0.f}, 30.f, 70.f, false},
}};
// clang-format on

GameObject* NewChild(const std::string& name, Transform& parent) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetParent(&parent, false);
    go->SetLayer(parent.gameObject().layer());
    return go;
}

// The bones of the table under `root`, in table order.
std::array<GameObject*, kBones.size()> MakeBones(Transform& root) {
    std::array<GameObject*, kBones.size()> made{};
    for (size_t i = 0; i < kBones.size(); ++i) {
        const Bone& b = kBones[i];
        // Entries are null until their turn comes, so a parent listed after its child would be
        // dereferenced as null here.
        Transform& parent = b.parent < 0 ? root : made[static_cast<size_t>(b.parent)]->transform();
        made[i] = NewChild(b.name, parent);
        made[i]->transform().SetLocalPosition(b.local);
    }
    return made;
}

// Gives a bone its collider and a child object with the mesh. Both are derived from the same
// centre and size, which keeps the visible limb and the physical one aligned.
void AddLimb(GameObject& bone, const Bone& b, const AvatarDesc& desc) {
    PrimitiveType shape = PrimitiveType::Cube;
    Vector3 scale = b.size;
    switch (b.shape) {
    case BoneShape::Box:
        bone.AddComponent<BoxCollider>()->SetSize(b.size);
        bone.GetComponent<BoxCollider>()->SetCenter(b.partCenter);
        break;
    case BoneShape::Sphere: {
        auto* c = bone.AddComponent<SphereCollider>();
        // The table holds diameters: the head's 0.45 becomes a radius of 0.225.
        c->SetRadius(b.size.x * 0.5f);
        c->SetCenter(b.partCenter);
        shape = PrimitiveType::Sphere;
        break;
    }
    case BoneShape::Capsule: {
        auto* c = bone.AddComponent<CapsuleCollider>();
        c->SetRadius(b.size.x * 0.5f);
        c->SetHeight(b.size.y);
        c->SetCenter(b.partCenter);
        // The mesh needs its own scale in y: a leg 0.84 tall gets 0.42, which times 2 units gives
        // back the collider's height.
        shape = PrimitiveType::Capsule;
        // The primitive capsule is 2 units tall and 1 wide.
        scale = {b.size.x, b.size.y * 0.5f, b.size.z};
        break;
    }
    }
    // Looked up by base class, so one line covers the three shapes; the bone has just the one
    // collider added above.
    bone.GetComponent<Collider>()->SetEnabled(false);
    // Cuts off as many characters as the prefix has, so "mixamorig:Head" becomes "HeadPart". Names
    // in the table therefore have to start with that prefix.
    const std::string partName = std::string(b.name).substr(std::string("mixamorig:").size()) + "Part";
    GameObject* part = AvatarBuilder::AddPart(
        bone.transform(),
        {partName, shape, b.partCenter, scale, {}, b.skin ? desc.headColor : desc.bodyColor});
    part->SetTag("Finish");
}

} // namespace

GameObject* AvatarBuilder::AddRig(Transform& model) {
    // Index 0 is the hips, the one bone without a parent, so the caller gets the top of the rig.
    // Only named transforms are added, with no colliders, bodies or meshes.
    return MakeBones(model)[0];
}

GameObject* AvatarBuilder::BuildRagdoll(const AvatarDesc& desc, Transform* parent, std::string name) {
    GameObject* root = GameObject::Create(std::move(name));
    // Goes inactive before any bone or component is added, and nothing here turns it on again.
    root->SetActive(false);
    if (parent) {
        root->transform().SetParent(parent, false);
        root->SetLayer(parent->gameObject().layer());
    }
    root->transform().SetLocalScale(Vector3::One() * desc.scale);
    const auto bones = MakeBones(root->transform());
    std::array<Rigidbody*, kBones.size()> bodies{};
    for (size_t i = 0; i < kBones.size(); ++i) {
        const Bone& b = kBones[i];
        GameObject& bone = *bones[i];
        bone.SetTag(kBoneTag);
        AddLimb(bone, b, desc);
        Rigidbody* rb = bone.AddComponent<Rigidbody>();
        rb->SetMass(b.mass);
        // Kinematic and without gravity, the bodies hold their pose until the caller releases
        // them.
        rb->SetIsKinematic(true);
        rb->SetUseGravity(false);
        // Recorded before the check for a parent, because the joints of later bones connect to the
        // hips through this array.
        bodies[i] = rb;
        if (b.parent < 0)
            continue;
        auto* joint = bone.AddComponent<CharacterJoint>();
        joint->SetConnectedBody(bodies[static_cast<size_t>(b.parent)]);
        joint->SetAxis(b.twistAxis);
        joint->SetSwingAxis(Vector3::Forward());
        // The limits are symmetric: a twist of 20 allows -20 to +20 degrees.
        joint->SetLowTwistLimit({-b.twist});
        joint->SetHighTwistLimit({b.twist});
        joint->SetSwing1Limit({b.swing});
        joint->SetSwing2Limit({b.swing});
    }
    return root;
}

GameObject* AvatarBuilder::AddPart(Transform& model, const AvatarPart& part) {
    GameObject* go = GameObject::Create(part.name);
    go->transform().SetParent(&model, false);
    go->transform().SetLocalPosition(part.localPosition);
    go->transform().SetLocalScale(part.localScale);
    go->transform().SetLocalEulerAngles(part.localEulerAngles);
    go->SetLayer(model.gameObject().layer());
    // The mesh is shared between parts of the same shape, while the material below is new for each
    // part, so recolouring one part leaves the others alone.
    go->AddComponent<MeshFilter>()->SetSharedMesh(PrimitiveMeshes::Shared(part.shape));
    auto material = std::make_shared<Material>("Standard", part.name);
    material->SetColor(part.color);
    go->AddComponent<MeshRenderer>()->SetMaterial(std::move(material));
    return go;
}

GameObject* AvatarBuilder::Build(const AvatarDesc& desc, Transform* parent, std::string name) {
    GameObject* root = GameObject::Create(std::move(name));
    if (parent) {
        root->transform().SetParent(parent, false);
        root->SetLayer(parent->gameObject().layer());
    }
    GameObject* model = GameObject::Create("Model");
    // Has to come before the first AddPart, since parts take their layer from this node.
    model->SetLayer(root->layer());
    model->transform().SetParent(&root->transform(), false);
    model->transform().SetLocalScale(Vector3::One() * desc.scale);
    Transform& m = model->transform();
    // The capsule mesh is 2 units tall, so a scale of 0.5 makes it 1 tall, from 0.25 to 1.25. The
    // head, 0.5 across and centred at 1.5, starts right there at 1.25.
    AddPart(m, {"Body", PrimitiveType::Capsule, {0.f, 0.75f, 0.f}, {0.7f, 0.5f, 0.7f}, {}, desc.bodyColor});
    AddPart(m, {"Head", PrimitiveType::Sphere, {0.f, 1.5f, 0.f}, {0.5f, 0.5f, 0.5f}, {}, desc.headColor});
    if (desc.hat) {
        AddPart(m, {"HatBrim",
                    PrimitiveType::Cylinder,
                    {0.f, 1.66f, 0.05f},
                    {0.6f, 0.02f, 0.6f},
                    {},
                    desc.hatColor});
        AddPart(m,
                {"Hat", PrimitiveType::Cylinder, {0.f, 1.76f, 0.f}, {0.42f, 0.1f, 0.42f}, {}, desc.hatColor});
    }
    // Accessories are placed in the model's space, so their positions and sizes are given unscaled
    // and grow with the avatar.
    for (const AvatarPart& part : desc.accessories)
        AddPart(m, part);
    if (desc.ragdollRig)
        AddRig(m);
    // Added last, when the parts and the optional rig are already in place under the model.
    model->AddComponent<AvatarPoser>();
    return root;
}

} // namespace engine
