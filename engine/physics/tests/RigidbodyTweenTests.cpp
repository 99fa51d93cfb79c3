#include "PhysicsTestSupport.h"

#include "engine/core/ObjectOps.h"
#include "engine/physics/RigidbodyTweens.h"
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

class RigidbodyTweenTest : public PhysicsTest {};

// The tween drives the body through MovePosition, so a dynamic body stops at a wall on the way
// where a transform tween would put it through.
TEST_F(RigidbodyTweenTest, MovesAKinematicBodyAndStopsADynamicOneAtAWall) {
    GameObject* mover = Ball("Mover", Vector3(0.f, 1.f, 0.f));
    AddBody(mover, /*kinematic=*/true, /*gravity=*/false);
    TweenMove(*mover->GetComponent<Rigidbody>(), Vector3(0.f, 1.f, 4.f), 0.5f).SetEase(Ease::Linear);

    GameObject* pusher = Ball("Pusher", Vector3(10.f, 1.f, 0.f));
    AddBody(pusher, /*kinematic=*/false, /*gravity=*/false);
    Box("Wall", Vector3(10.f, 1.f, 2.f), Vector3(4.f, 4.f, 0.5f));
    TweenMove(*pusher->GetComponent<Rigidbody>(), Vector3(10.f, 1.f, 4.f), 0.5f).SetEase(Ease::Linear);

    StepPhysics(60);
    EXPECT_NEAR(mover->transform().position().z, 4.f, 0.05f);
    EXPECT_LT(pusher->transform().position().z, 2.f) << "the wall holds the body back";
}

TEST_F(RigidbodyTweenTest, DestroyingTheBodyEndsTheTween) {
    GameObject* mover = Ball("Mover", Vector3::Zero());
    AddBody(mover, true, false);
    Tween t = TweenMove(*mover->GetComponent<Rigidbody>(), Vector3(0.f, 0.f, 5.f), 1.f);
    StepPhysics(5);
    EXPECT_TRUE(t.IsActive());
    Destroy(mover);
    StepPhysics(5);
    EXPECT_FALSE(t.IsActive());
}

} // namespace
} // namespace engine::testing
