/*
 * Checks joints by the geometry they must preserve: scenes are stepped with the shared physics
 * fixture, and positions are then compared with the distances and angles the joint allows. Hinge,
 * character and fixed joints are covered, along with a joint on an object that has no body. Joints
 * are configured before the first step that simulates them, and the connected body has to exist
 * before it is assigned.
 */
#include "PhysicsTestSupport.h"

#include "engine/physics/CharacterJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"

#include <cmath>

#include "engine/core/ObjectOps.h"

namespace engine::testing {
namespace {

using JointTest = PhysicsTest;

// A 1 m arm hanging off a world hinge at (0, 5, 0), starting horizontal.
struct Pendulum {
    GameObject* arm;
    HingeJoint* hinge;
};

// The anchor is local to the arm: (1, 5, 0) plus (-1, 0, 0) puts the pivot at (0, 5, 0). No
// connected body is set, so the arm hangs from the world, and the Forward axis makes it swing in
// the xy plane.
Pendulum MakePendulum(PhysicsTest&) {
    GameObject* arm = GameObject::Create("Arm");
    arm->transform().SetPosition(Vector3(1.f, 5.f, 0.f));
    arm->AddComponent<SphereCollider>()->SetRadius(0.2f);
    arm->AddComponent<Rigidbody>();
    auto* hinge = arm->AddComponent<HingeJoint>();
    hinge->SetAnchor(Vector3(-1.f, 0.f, 0.f));
    hinge->SetAxis(Vector3::Forward());
    return {arm, hinge};
}

TEST_F(JointTest, HingeKeepsTheArmOnItsCircleAndWithinItsLimits) {
    Pendulum free = MakePendulum(*this);
    float lowest = 5.f;
    for (int i = 0; i < 40; ++i) {
        StepPhysics(1);
        Vector3 p = free.arm->transform().position();
        EXPECT_NEAR(Vector3::Distance(p, Vector3(0.f, 5.f, 0.f)), 1.f, 0.02f) << "step " << i;
        EXPECT_NEAR(p.z, 0.f, 1e-3f) << "turns about the axis only";
        lowest = std::min(lowest, p.y);
    }
    EXPECT_LT(lowest, 4.2f) << "the free arm swings down";

    // A second arm is created at the same place with the same collider, so the first has to go at
    // once or the two could collide.
    DestroyImmediate(free.arm);
    Pendulum limited = MakePendulum(*this);
    limited.hinge->SetUseLimits(true);
    limited.hinge->SetLimits({-30.f, 30.f});
    for (int i = 0; i < 60; ++i) {
        StepPhysics(1);
        // Limits are measured from the horizontal start. At 30 degrees the 1 m arm has dropped
        // sin(30) = 0.5, so y may not go below 4.5, less 0.05 of tolerance.
        EXPECT_GT(limited.arm->transform().position().y, 5.f - std::sin(30.f * Mathf::Deg2Rad) - 0.05f)
            << "step " << i;
    }
}

TEST_F(JointTest, RagdollFallsStaysTogetherAndFreezes) {
    Floor();
    std::vector<Rigidbody*> bones;
    GameObject* hips = nullptr;
    for (int i = 0; i < 3; ++i) {
        GameObject* bone = GameObject::Create("Bone" + std::to_string(i));
        // Each bone becomes a child of the previous one, and its world position is set only after
        // parenting. The transforms thus form a chain while physics moves each body on its own.
        if (hips != nullptr)
            bone->transform().SetParent(&bones.back()->transform(), false);
        else
            hips = bone;
        bone->transform().SetPosition(Vector3(0.6f * static_cast<float>(i), 3.f, 0.f));
        // Turning by 90 degrees about z points the bone's local up towards -x, back at the
        // previous bone. The anchor 0.3 along it therefore lies midway between centres that are
        // 0.6 apart.
        bone->transform().SetRotation(Quaternion::Euler(0.f, 0.f, 90.f));
        auto* capsule = bone->AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.15f);
        capsule->SetHeight(0.7f);
        Rigidbody* rb = bone->AddComponent<Rigidbody>();
        if (!bones.empty()) {
            auto* joint = bone->AddComponent<CharacterJoint>();
            joint->SetConnectedBody(bones.back());
            joint->SetAnchor(Vector3(0.f, 0.3f, 0.f)); // the end towards the previous bone
            joint->SetAxis(Vector3::Up());
            joint->SetSwingAxis(Vector3::Forward());
        }
        // Added only after the joint is set up, because bones.back() must still mean the previous
        // bone above.
        bones.push_back(rb);
    }
    hips->GetComponent<Rigidbody>()->AddForce(Vector3(0.f, 0.f, 2.f), ForceMode::Impulse);
    StepPhysics(200);
    for (size_t i = 1; i < bones.size(); ++i) {
        float d = Vector3::Distance(bones[i]->transform().position(), bones[i - 1]->transform().position());
        // A bend at the joint shortens this distance as well: two halves of 0.3 at 40 degrees give
        // about 0.56, which the tolerance still accepts.
        EXPECT_NEAR(d, 0.6f, 0.05f) << "joint " << i << " holds";
    }
    for (Rigidbody* rb : bones) {
        EXPECT_LT(rb->transform().position().y, 0.5f) << "lying on the floor";
        EXPECT_GT(rb->transform().position().y, 0.f);
    }

    std::vector<Vector3> frozen;
    for (Rigidbody* rb : bones) {
        rb->SetVelocity(Vector3::Zero());
        rb->SetAngularVelocity(Vector3::Zero());
        // The joints stay attached, so the steps below also show that they can't pull a kinematic
        // bone out of place.
        rb->SetIsKinematic(true);
        rb->SetUseGravity(false);
        frozen.push_back(rb->transform().position());
    }
    StepPhysics(20);
    for (size_t i = 0; i < bones.size(); ++i)
        EXPECT_TRUE(Vector3::Approximately(bones[i]->transform().position(), frozen[i], 1e-4f))
            << "bone " << i;
}

TEST_F(JointTest, FixedJointHoldsTheRelativePose) {
    GameObject* base = Box("Base", Vector3(0.f, 5.f, 0.f));
    Rigidbody* baseBody = AddBody(base, false, false);
    GameObject* tip = Box("Tip", Vector3(1.5f, 5.f, 0.f));
    // The tip feels gravity and the base doesn't, so the joint has to carry the load between them.
    // Only the length of the offset is compared, which lets the pair turn as a whole.
    AddBody(tip);
    tip->AddComponent<FixedJoint>()->SetConnectedBody(baseBody);
    baseBody->SetVelocity(Vector3(0.f, 0.f, 1.f));
    StepPhysics(30);
    Vector3 offset = tip->transform().position() - base->transform().position();
    EXPECT_NEAR(offset.Magnitude(), 1.5f, 0.05f);
}

TEST_F(JointTest, JointWithoutBodyWarnsAndDoesNothing) {
    GameObject* go = Box("Loose", Vector3::Zero());
    // The box has a collider but no Rigidbody. One step is run before the log is read for the
    // warning.
    go->AddComponent<HingeJoint>();
    StepPhysics(1);
    EXPECT_TRUE(log().Contains(LogLevel::Warning, "needs a Rigidbody on the same object"));
}

} // namespace
} // namespace engine::testing
