#include "engine/physics/PhysicsTypes.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/Reflection.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {

namespace {

using Json = nlohmann::json;

// Refuses a value of the field that `valid` rejects, naming the field, instead of letting the
// setter clamp or ignore it with a log line that names neither file nor object.
template <class T, class V, class Valid>
void Require(TypeRegistry& registry, std::string_view field, Valid valid, std::string rule) {
    registry.PatchField<T>(field, [&](FieldInfo& f) {
        f.read = [read = f.read, valid, rule](void* object, const Json& value, JsonReader& reader) {
            V probe{};
            ReadValue(probe, value, reader);
            if (!valid(probe))
                reader.Fail(rule + ", got " + JsonReader::Describe(value));
            read(object, value, reader);
        };
    });
}

// Writes a shared asset that is not an engine::Asset as the path it was loaded from.
template <class T, class Getter>
void WriteAssetPath(TypeRegistry& registry, std::string_view field, Getter get) {
    registry.PatchField<T>(field, [&](FieldInfo& f) {
        f.write = [get](const void* object, JsonWriter&) {
            const auto& asset = get(*static_cast<const T*>(object));
            const AssetStore* store = AssetStore::Current();
            const std::string path = asset && store ? store->PathOf(asset.get()) : std::string();
            return path.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(path);
        };
    });
}

// A collider's material: an inline record, or the path of a PhysicMaterial data asset.
void ReadMaterial(void* object, const Json& value, JsonReader& reader) {
    auto& collider = *static_cast<Collider*>(object);
    if (value.is_null() || (value.is_string() && value.get_ref<const std::string&>().empty())) {
        collider.SetMaterial(PhysicMaterial{});
        return;
    }
    if (value.is_string()) {
        const std::string& path = value.get_ref<const std::string&>();
        auto shared = LoadReferencedAsset<PhysicMaterial>(path);
        if (!shared)
            reader.Fail("cannot load PhysicMaterial '" + path + "'");
        collider.SetMaterial(*shared);
        return;
    }
    PhysicMaterial material = collider.material();
    ReadValue(material, value, reader);
    collider.SetMaterial(material);
}

template <class J> void JointFields(TypeBuilder<J>& b, Ref<Rigidbody> Joint::*connectedBody) {
    b.Field("connectedBody", connectedBody)
        .Property("anchor", &Joint::anchor, &Joint::SetAnchor)
        .Property("axis", &Joint::axis, &Joint::SetAxis)
        .Property("autoConfigureConnectedAnchor", &Joint::autoConfigureConnectedAnchor,
                  &Joint::SetAutoConfigureConnectedAnchor)
        // Content sets the anchor and the flag independently; the setter alone would clear the flag.
        .Property("connectedAnchor", &Joint::connectedAnchor,
                  [](Joint& j, const Vector3& anchor) {
                      const bool automatic = j.autoConfigureConnectedAnchor();
                      j.SetConnectedAnchor(anchor);
                      j.SetAutoConfigureConnectedAnchor(automatic);
                  })
        .Property("enableCollision", &Joint::enableCollision, &Joint::SetEnableCollision);
}

} // namespace

const AssetKind& AssetTraits<CollisionMesh>::Kind() {
    static const AssetKind kind = [] {
        AssetKind k;
        k.type = typeid(CollisionMesh);
        k.typeName = "CollisionMesh";
        k.extensions = {".asset.json"};
        k.load = [](const AssetFile& file) -> std::shared_ptr<void> {
            const TypeInfo* info = TypeRegistry::Instance().Find(std::type_index(typeid(CollisionMesh)));
            if (!info)
                throw AssetError(file.displayName + ": CollisionMesh is not a registered record type");
            auto mesh = std::make_shared<CollisionMesh>();
            LoadDataAsset(file, *info, [&mesh]() -> std::shared_ptr<void> { return mesh; });
            if (const char* problem = CollisionMesh::Validate(*mesh))
                throw AssetError(file.displayName + ": not a usable collision mesh (" + problem + ")");
            return mesh;
        };
        return k;
    }();
    return kind;
}

void RegisterPhysicsTypes(TypeRegistry& r) {
    r.Enum<ForceMode>("ForceMode", {{"Force", ForceMode::Force},
                                    {"Acceleration", ForceMode::Acceleration},
                                    {"Impulse", ForceMode::Impulse},
                                    {"VelocityChange", ForceMode::VelocityChange}});
    r.Flags<RigidbodyConstraints>("RigidbodyConstraints",
                                  {{"None", RigidbodyConstraints::None},
                                   {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
                                   {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
                                   {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
                                   {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
                                   {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
                                   {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
                                   {"FreezePosition", RigidbodyConstraints::FreezePosition},
                                   {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
                                   {"FreezeAll", RigidbodyConstraints::FreezeAll}});
    r.Enum<PhysicMaterialCombine>("PhysicMaterialCombine", {{"Average", PhysicMaterialCombine::Average},
                                                            {"Minimum", PhysicMaterialCombine::Minimum},
                                                            {"Multiply", PhysicMaterialCombine::Multiply},
                                                            {"Maximum", PhysicMaterialCombine::Maximum}});

    r.Record<PhysicMaterial>("PhysicMaterial")
        .Field("dynamicFriction", &PhysicMaterial::dynamicFriction)
        .Field("staticFriction", &PhysicMaterial::staticFriction)
        .Field("bounciness", &PhysicMaterial::bounciness)
        .Field("frictionCombine", &PhysicMaterial::frictionCombine)
        .Field("bounceCombine", &PhysicMaterial::bounceCombine);
    r.Record<JointLimits>("JointLimits").Field("min", &JointLimits::min).Field("max", &JointLimits::max);
    r.Record<SoftJointLimit>("SoftJointLimit").Field("limit", &SoftJointLimit::limit);
    r.Record<CollisionMesh>("CollisionMesh")
        .Field("vertices", &CollisionMesh::vertices)
        .Field("indices", &CollisionMesh::indices);

    r.Component<Rigidbody>("Rigidbody")
        .Property("mass", &Rigidbody::mass, &Rigidbody::SetMass)
        .Property("drag", &Rigidbody::drag, &Rigidbody::SetDrag)
        .Property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::SetAngularDrag)
        .Property("useGravity", &Rigidbody::useGravity, &Rigidbody::SetUseGravity)
        .Property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::SetIsKinematic)
        .Property("constraints", &Rigidbody::constraints, &Rigidbody::SetConstraints)
        .Property("maxAngularVelocity", &Rigidbody::maxAngularVelocity, &Rigidbody::SetMaxAngularVelocity);
    Require<Rigidbody, float>(
        r, "mass", [](float m) { return m > 0.f; }, "mass must be above 0");

    // The enabled flag is the component's own "enabled" member in documents.
    r.Component<Collider>("Collider")
        .Property("isTrigger", &Collider::isTrigger, &Collider::SetIsTrigger)
        .Property("material", &Collider::material, &Collider::SetMaterial);
    r.PatchField<Collider>("material", [](FieldInfo& f) { f.read = ReadMaterial; });

    r.Component<BoxCollider>("BoxCollider")
        .Base<Collider>()
        .Property("center", &BoxCollider::center, &BoxCollider::SetCenter)
        .Property("size", &BoxCollider::size, &BoxCollider::SetSize);
    r.Component<SphereCollider>("SphereCollider")
        .Base<Collider>()
        .Property("center", &SphereCollider::center, &SphereCollider::SetCenter)
        .Property("radius", &SphereCollider::radius, &SphereCollider::SetRadius);
    r.Component<CapsuleCollider>("CapsuleCollider")
        .Base<Collider>()
        .Property("center", &CapsuleCollider::center, &CapsuleCollider::SetCenter)
        .Property("radius", &CapsuleCollider::radius, &CapsuleCollider::SetRadius)
        .Property("height", &CapsuleCollider::height, &CapsuleCollider::SetHeight)
        .Property("direction", &CapsuleCollider::direction, &CapsuleCollider::SetDirection);
    Require<CapsuleCollider, int>(
        r, "direction", [](int d) { return d >= 0 && d <= 2; }, "direction must be 0 (X), 1 (Y) or 2 (Z)");
    const auto mesh = [](const MeshCollider& c) { return c.sharedMesh(); };
    r.Component<MeshCollider>("MeshCollider")
        .Base<Collider>()
        .Property("convex", &MeshCollider::convex, &MeshCollider::SetConvex)
        .Property("sharedMesh", mesh, &MeshCollider::SetSharedMesh);
    WriteAssetPath<MeshCollider>(r, "sharedMesh", mesh);

    // Joint has no public constructor, so each joint lists the common fields itself.
    auto fixed = r.Component<FixedJoint>("FixedJoint");
    JointFields(fixed, &Joint::connectedBody_);
    auto hinge = r.Component<HingeJoint>("HingeJoint");
    JointFields(hinge, &Joint::connectedBody_);
    hinge.Property("useLimits", &HingeJoint::useLimits, &HingeJoint::SetUseLimits)
        .Property("limits", &HingeJoint::limits, &HingeJoint::SetLimits);
    auto character = r.Component<CharacterJoint>("CharacterJoint");
    JointFields(character, &Joint::connectedBody_);
    character.Property("swingAxis", &CharacterJoint::swingAxis, &CharacterJoint::SetSwingAxis)
        .Property("lowTwistLimit", &CharacterJoint::lowTwistLimit, &CharacterJoint::SetLowTwistLimit)
        .Property("highTwistLimit", &CharacterJoint::highTwistLimit, &CharacterJoint::SetHighTwistLimit)
        .Property("swing1Limit", &CharacterJoint::swing1Limit, &CharacterJoint::SetSwing1Limit)
        .Property("swing2Limit", &CharacterJoint::swing2Limit, &CharacterJoint::SetSwing2Limit);
}

} // namespace engine
