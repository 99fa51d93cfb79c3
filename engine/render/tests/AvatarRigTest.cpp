/*
 * Checks the bone hierarchy that the avatar builder makes, once inside a body and once as a
 * separate ragdoll. Two helpers walk the transforms, one finding a bone by name and the other
 * printing the tree as text for comparison. Children tagged "Finish" are the visible limbs, not
 * bones, so the walks that collect or print bones skip them. A ragdoll is built inactive, with
 * kinematic bodies and disabled colliders; to make it fall, the last test activates it, frees the
 * bodies and enables the colliders.
 */
#include "engine/core/GameObject.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/AvatarBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/EngineTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

// Depth-first search that includes `t` itself. The first match in child order wins, and null means
// that no object below has the name.
Transform* FindRec(Transform& t, const std::string& name) {
    if (t.gameObject().name() == name)
        return &t;
    for (Transform* c : t.children())
        if (Transform* found = FindRec(*c, name))
            return found;
    return nullptr;
}

// The bones below `t` in child order, skipping children tagged "Finish", as "name(children)".
std::string Tree(Transform& t) {
    std::string s = t.gameObject().name();
    std::string inner;
    for (Transform* c : t.children()) {
        // Skips the whole subtree, so anything under a limb stays out of the text as well.
        if (c->gameObject().CompareTag("Finish"))
            continue;
        inner += (inner.empty() ? "" : ",") + Tree(*c);
    }
    // A leaf gives its bare name without parentheses: a bone A with leaves B and C gives "A(B,C)".
    return inner.empty() ? s : s + "(" + inner + ")";
}

class AvatarRigTest : public testing::EngineTest {
protected:
    // Physics is added before a test builds its objects, so their bodies and colliders have a
    // world to run in.
    AvatarRigTest() { engine().AddSystem(std::make_unique<PhysicsWorld>()); }
};

TEST_F(AvatarRigTest, BodyAndRagdollShareTheBoneTreeUnderTheHips) {
    AvatarDesc desc;
    desc.ragdollRig = true;
    GameObject* avatar = AvatarBuilder::Build(desc);
    GameObject* ragdoll = AvatarBuilder::BuildRagdoll(desc);
    Transform* bodyHips = FindRec(avatar->transform(), AvatarBuilder::kHipsName);
    Transform* ragdollHips = FindRec(ragdoll->transform(), AvatarBuilder::kHipsName);
    ASSERT_NE(bodyHips, nullptr);
    ASSERT_NE(ragdollHips, nullptr);
    EXPECT_EQ(bodyHips->parent()->gameObject().name(), "Model") << "the pose of the model moves the bones";
    // Child order counts: swapping the arms in one builder would fail the comparison even with the
    // same set of bones.
    const std::string tree =
        "mixamorig:Hips(mixamorig:Spine(mixamorig:Head,mixamorig:LeftArm,mixamorig:RightArm),"
        "mixamorig:LeftUpLeg,mixamorig:RightUpLeg)";
    EXPECT_EQ(Tree(*bodyHips), tree);
    EXPECT_EQ(Tree(*ragdollHips), tree);
    EXPECT_FALSE(ragdoll->activeSelf()) << "hidden until used";
    // Neither root has been moved, so equal hip heights mean the ragdoll can take the body's place
    // without a vertical jump.
    EXPECT_NEAR(ragdollHips->position().y, bodyHips->position().y, 1e-4f);

    GameObject* plain = AvatarBuilder::Build(AvatarDesc{});
    EXPECT_EQ(FindRec(plain->transform(), AvatarBuilder::kHipsName), nullptr) << "the rig is an option";
}

TEST_F(AvatarRigTest, EveryRagdollBoneHasABodyAColliderAndAJointToItsParent) {
    GameObject* ragdoll = AvatarBuilder::BuildRagdoll(AvatarDesc{});
    ragdoll->SetActive(true);
    Transform* hips = FindRec(ragdoll->transform(), AvatarBuilder::kHipsName);
    ASSERT_NE(hips, nullptr);
    std::vector<Transform*> bones;
    // Walks the tree with an explicit stack. Visiting order does not matter here, as each bone is
    // checked on its own.
    std::vector<Transform*> open{hips};
    while (!open.empty()) {
        Transform* t = open.back();
        open.pop_back();
        if (t->gameObject().CompareTag("Finish"))
            continue;
        bones.push_back(t);
        for (Transform* c : t->children())
            open.push_back(c);
    }
    // Seven bones: hips, spine, head, two arms and two upper legs.
    ASSERT_EQ(bones.size(), 7u);
    for (Transform* t : bones) {
        GameObject& bone = t->gameObject();
        SCOPED_TRACE(bone.name());
        EXPECT_EQ(bone.tag(), AvatarBuilder::kBoneTag);
        auto* rb = bone.GetComponent<Rigidbody>();
        ASSERT_NE(rb, nullptr);
        // Until it is let go, a bone neither falls nor collides: kinematic, without gravity and
        // with its collider off.
        EXPECT_TRUE(rb->isKinematic());
        EXPECT_FALSE(rb->useGravity());
        auto* collider = bone.GetComponent<Collider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_FALSE(collider->enabled());
        bool hasLimb = false;
        for (Transform* c : t->children())
            hasLimb = hasLimb || (c->gameObject().CompareTag("Finish") && c->GetComponent<MeshRenderer>());
        EXPECT_TRUE(hasLimb) << "a visible limb follows the bone";
        auto* joint = bone.GetComponent<CharacterJoint>();
        // The hips are the root of the joint chain, with no parent bone to connect to, so the
        // joint checks are skipped.
        if (t == hips) {
            EXPECT_EQ(joint, nullptr);
            continue;
        }
        ASSERT_NE(joint, nullptr);
        EXPECT_EQ(joint->connectedBody(), t->parent()->GetComponent<Rigidbody>());
        // The low limit is negative and the high one positive, so the untwisted pose at 0 lies
        // strictly inside the range.
        EXPECT_LT(joint->lowTwistLimit().limit, 0.f);
        EXPECT_GT(joint->highTwistLimit().limit, 0.f);
        EXPECT_GT(joint->swing1Limit().limit, 0.f);
    }
}

// Bodies let go on a floor: the bones fall, the joints keep the limbs near their parents.
TEST_F(AvatarRigTest, ALetGoRagdollFallsAndStaysJoined) {
    GameObject* floor = GameObject::Create("Floor");
    // The box is 1 high and centred at -0.5, which puts its top face at y = 0.
    floor->transform().SetPosition({0.f, -0.5f, 0.f});
    floor->AddComponent<BoxCollider>()->SetSize({20.f, 1.f, 20.f});
    GameObject* ragdoll = AvatarBuilder::BuildRagdoll(AvatarDesc{});
    ragdoll->transform().SetPosition({0.f, 0.5f, 0.f});
    ragdoll->SetActive(true);
    for (Rigidbody* rb : ragdoll->GetComponentsInChildren<Rigidbody>()) {
        // The bodies are built kinematic, so gravity would not move them without this.
        rb->SetIsKinematic(false);
        rb->SetUseGravity(true);
    }
    for (Collider* c : ragdoll->GetComponentsInChildren<Collider>())
        c->SetEnabled(true);
    Transform* hips = FindRec(ragdoll->transform(), AvatarBuilder::kHipsName);
    Transform* head = FindRec(ragdoll->transform(), "mixamorig:Head");
    const float hipsStart = hips->position().y;
    for (int i = 0; i < 150; ++i)
        Step();
    EXPECT_LT(hips->position().y, hipsStart - 0.3f);
    // Allows 0.2 below the floor's top. Hips starting at 1.5 would have to end between -0.2 and
    // 1.2.
    EXPECT_GT(hips->position().y, -0.2f) << "the floor holds it";
    // A joint that came apart would let the head drift away from the hips, so their distance is
    // bounded.
    EXPECT_LT(Vector3::Distance(head->position(), hips->position()), 0.9f);
}

} // namespace
} // namespace engine
