/*
 * These tests steer rigidbodies with TweenMove and TweenJump and judge them by the transform's
 * position after physics steps. Each one makes a ball, gives it a body through AddBody, starts a
 * tween and calls StepPhysics to let time pass. Handles, kill counts and completion callbacks show
 * how a tween ended. Sixty steps are expected to outlast a tween of 1 s.
 */
#include "PhysicsTestSupport.h"

#include "engine/core/ObjectOps.h"
#include "engine/physics/RigidbodyTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace engine::testing {
namespace {

class RigidbodyTweenTest : public PhysicsTest {};

// The tween drives the body through MovePosition, so a dynamic body stops at a wall on the way
// where a transform tween would put it through.
TEST_F(RigidbodyTweenTest, MovesAKinematicBodyAndStopsADynamicOneAtAWall) {
    GameObject* mover = Ball("Mover", Vector3(0.f, 1.f, 0.f));
    AddBody(mover, /*kinematic=*/true, /*gravity=*/false);
    TweenMove(*mover->GetComponent<Rigidbody>(), Vector3(0.f, 1.f, 4.f), 0.5f).SetEase(Ease::Linear);

    // Ten units along x separate the two balls, so the wall stands in the pusher's path and not in
    // the mover's.
    GameObject* pusher = Ball("Pusher", Vector3(10.f, 1.f, 0.f));
    AddBody(pusher, /*kinematic=*/false, /*gravity=*/false);
    Box("Wall", Vector3(10.f, 1.f, 2.f), Vector3(4.f, 4.f, 0.5f));
    TweenMove(*pusher->GetComponent<Rigidbody>(), Vector3(10.f, 1.f, 4.f), 0.5f).SetEase(Ease::Linear);

    StepPhysics(60);
    EXPECT_NEAR(mover->transform().position().z, 4.f, 0.05f);
    // The wall is centred on z = 2 and the target is z = 4, so staying below 2 means the body
    // never got through.
    EXPECT_LT(pusher->transform().position().z, 2.f) << "the wall holds the body back";
}

TEST_F(RigidbodyTweenTest, DestroyingTheBodyEndsTheTween) {
    GameObject* mover = Ball("Mover", Vector3::Zero());
    AddBody(mover, true, false);
    Tween t = TweenMove(*mover->GetComponent<Rigidbody>(), Vector3(0.f, 0.f, 5.f), 1.f);
    StepPhysics(5);
    // Proves the tween was running before the destruction; otherwise the final check would also
    // pass for one that never started.
    EXPECT_TRUE(t.IsActive());
    Destroy(mover);
    StepPhysics(5);
    EXPECT_FALSE(t.IsActive());
}

// A dynamic body jumped over 1 s: kinematic for the arc, the highest point `power` above the
// straight line at the middle of the single jump, on the end point when it completes.
TEST_F(RigidbodyTweenTest, JumpArcsOverTheLineAndCompletesOnTheEndPoint) {
    Floor();
    GameObject* jumper = Ball("Jumper", Vector3(0.f, 0.5f, 0.f));
    Rigidbody* rb = AddBody(jumper, /*kinematic=*/false, /*gravity=*/true);
    int completed = 0;
    TweenJump(*rb, Vector3(0.f, 0.5f, 4.f), 2.f, 1, 1.f).SetEase(Ease::Linear).OnComplete([&] {
        ++completed;
    });
    // Checked before the first step: a body added as dynamic must already be kinematic once the
    // tween is set up.
    EXPECT_TRUE(rb->isKinematic());
    float highest = 0.f;
    float zAtHighest = 0.f;
    for (int i = 0; i < 60; ++i) {
        StepPhysics(1);
        const Vector3 p = jumper->transform().position();
        if (p.y > highest) {
            highest = p.y;
            zAtHighest = p.z;
        }
    }
    // The line runs flat at y = 0.5 and the power is 2, so the peak lies at 2.5.
    EXPECT_NEAR(highest, 2.5f, 0.05f);
    EXPECT_NEAR(zAtHighest, 2.f, 0.2f);
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(Vector3::Distance(jumper->transform().position(), Vector3(0.f, 0.5f, 4.f)), 0.f, 0.02f);
    EXPECT_TRUE(rb->isKinematic()) << "the caller decides what the body becomes";
}

TEST_F(RigidbodyTweenTest, JumpsOfACountTouchTheLineBetweenArcs) {
    GameObject* jumper = Ball("Jumper", Vector3::Zero());
    Rigidbody* rb = AddBody(jumper, true, false);
    TweenJump(*rb, Vector3(0.f, 0.f, 4.f), 1.f, 2, 1.f).SetEase(Ease::Linear);
    // Starts above the arc's peak of 1, so the test fails if no sample falls inside the window.
    float lowestInside = 10.f;
    for (int i = 0; i < 60; ++i) {
        StepPhysics(1);
        const Vector3 p = jumper->transform().position();
        // Two jumps over 4 units meet at z = 2. The window leaves out the start and the end, where
        // the body is on the line anyway.
        if (p.z > 1.5f && p.z < 2.5f)
            lowestInside = std::min(lowestInside, p.y);
    }
    EXPECT_LT(lowestInside, 0.15f) << "two arcs meet the line half way";
}

TEST_F(RigidbodyTweenTest, JumpKilledByItsTargetStopsWithoutCompleting) {
    GameObject* jumper = Ball("Jumper", Vector3::Zero());
    Rigidbody* rb = AddBody(jumper, true, false);
    int completed = 0;
    Tween t = TweenJump(*rb, Vector3(0.f, 0.f, 4.f), 1.f, 1, 1.f).OnComplete([&] { ++completed; });
    StepPhysics(10);
    // The tween is found through the Rigidbody pointer, and the count of 1 shows that nothing else
    // was running on it.
    EXPECT_EQ(Tweens::KillTweensOf(rb), 1);
    StepPhysics(1); // the last requested move lands in the next step
    const Vector3 stopped = jumper->transform().position();
    StepPhysics(60);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(jumper->transform().position(), stopped);

    GameObject* other = Ball("Other", Vector3(5.f, 0.f, 0.f));
    // Reuses the counter, which is still 0 after the killed jump, for a jump whose body gets
    // destroyed.
    Tween u = TweenJump(*AddBody(other, true, false), Vector3(5.f, 0.f, 4.f), 1.f, 1, 1.f).OnComplete([&] {
        ++completed;
    });
    StepPhysics(5);
    Destroy(other);
    StepPhysics(60);
    EXPECT_FALSE(u.IsActive());
    EXPECT_EQ(completed, 0) << "a destroyed body drops its jump without callbacks";
}

} // namespace
} // namespace engine::testing
