/*
 * Checks the stages of a virtual camera one by one: Transposer for position, Composer for aim, and
 * how VirtualCamera finds and adds them. Most tests call DesiredPosition, DesiredRotation or Step
 * on a bare component, passing the previous pose in, so no brain is needed. The last test runs the
 * whole chain to see what activation does to the starting aim.
 */
#include "VcamTestSupport.h"
#include "engine/math/Mathf.h"
#include "engine/testing/EngineTest.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

using namespace vcamtest;

class StagesTest : public testing::EngineTest {
protected:
    // Created while the fixture is constructed, after its EngineTest base and before the test
    // body, so each test gets its own target.
    Transform& target = MakeTarget({1, 0, 2});
};

TEST_F(StagesTest, FollowOffsetBindings) {
    target.SetRotation(Quaternion::Euler(30.f, 90.f, 0.f)); // pitched and turned to +x
    struct Case {
        BindingMode mode;
        Vector3 expected;
    };
    const Vector3 offset{0, 2, -5};
    // World space simply adds the offset. With world up only the 90 degree yaw counts: it turns 5
    // behind into 5 towards -x, so 1 - 5 = -4, and the height stays 2. The full lock applies the
    // pitch as well.
    const std::vector<Case> cases = {
        {BindingMode::WorldSpace, Vector3(1, 2, -3)},
        {BindingMode::LockToTargetWithWorldUp, Vector3(-4, 2, 2)},
        {BindingMode::LockToTarget, Vector3(1, 0, 2) + Quaternion::Euler(30.f, 90.f, 0.f) * offset},
    };
    GameObject* go = GameObject::Create("Body");
    auto* body = go->AddComponent<Transposer>();
    body->followOffset = offset;
    for (const Case& c : cases) {
        body->bindingMode = c.mode;
        EXPECT_TRUE(Vector3::Approximately(body->DesiredPosition(target), c.expected, 1e-4f))
            << static_cast<int>(c.mode);
    }
}

TEST_F(StagesTest, DampingIsPerAxisOfTheBindingFrame) {
    GameObject* go = GameObject::Create("Body");
    auto* body = go->AddComponent<Transposer>();
    body->bindingMode = BindingMode::WorldSpace;
    body->followOffset = Vector3::Zero();
    body->xDamping = 0.f;
    body->yDamping = 1.f;
    body->zDamping = 1e9f;
    // The gaps to the target are 10, 9 and 10. On y, 0.01^0.1 leaves about 63 percent after 0.1 s,
    // so the camera moves some 3.3 units to about -5.7.
    const Vector3 next = body->Step({-9, -9, -8}, target, 0.1f, false);
    EXPECT_FLOAT_EQ(next.x, 1.f);                                           // sticks
    EXPECT_NEAR(next.y, -9.f + 9.f * (1.f - std::pow(0.01f, 0.1f)), 1e-4f); // part way
    EXPECT_NEAR(next.z, -8.f, 1e-4f);                                       // barely moves
    // With the last argument true the step ignores damping and lands on the desired position.
    EXPECT_EQ(body->Step({-9, -9, -8}, target, 0.1f, true), Vector3(1, 0, 2));
}

TEST_F(StagesTest, ScreenYPitchesTheViewOffTheTarget) {
    // The follow camera's formula: 0.5 + tan(10 deg) / (2 tan(fov / 2)) keeps the view 10 degrees
    // above the target whatever the lens.
    for (const float fov : {40.f, 70.f, 90.f}) {
        SCOPED_TRACE(fov);
        GameObject* go = GameObject::Create("Aim");
        auto* aim = go->AddComponent<Composer>();
        // At a 90 degree field of view this is 0.5 + 0.176 / 2, about 0.588. Values above 0.5 put
        // the target in the lower half of the picture, so the view points above it.
        aim->screenY = 0.5f + std::tan(10.f * Mathf::Deg2Rad) / (2.f * std::tan(fov * 0.5f * Mathf::Deg2Rad));
        LensSettings lens;
        lens.fieldOfView = fov;
        const Vector3 from{1, 3, -6};
        const Quaternion r = aim->DesiredRotation(from, target.position(), lens);
        const Vector3 forward = r * Vector3::Forward();
        const Vector3 toTarget = (target.position() - from).Normalized();
        EXPECT_NEAR(Vector3::Angle(forward, toTarget), 10.f, 0.01f);
        EXPECT_GT(forward.y, toTarget.y) << "looking above the target";
        EXPECT_NEAR((r * Vector3::Right()).y, 0.f, 1e-5f) << "no roll";
    }
}

TEST_F(StagesTest, ScreenXTurnsTheCameraSoTheTargetSitsRight) {
    GameObject* go = GameObject::Create("Aim");
    auto* aim = go->AddComponent<Composer>();
    aim->screenX = 0.75f;
    LensSettings lens;
    lens.fieldOfView = 60.f;
    lens.aspect = 1.f;
    // The target lies 10 units straight ahead of this point. To show it at 0.75 the camera must
    // turn left by atan(0.25 * 2 * tan 30), about 16 degrees.
    const Quaternion r = aim->DesiredRotation({1, 0, -8}, target.position(), lens);
    // Brings the target into camera space and projects it back to a screen position, so the check
    // does not repeat the way the rotation was found. With aspect 1 the vertical field of view
    // also holds for the width.
    const Vector3 local = Quaternion::Inverse(r) * (target.position() - Vector3(1, 0, -8));
    const float screenX = 0.5f + local.x / (local.z * 2.f * std::tan(30.f * Mathf::Deg2Rad));
    EXPECT_NEAR(screenX, 0.75f, 1e-4f);
}

TEST_F(StagesTest, DeadZoneHoldsAndSoftZoneBoundsTheLag) {
    GameObject* go = GameObject::Create("Aim");
    auto* aim = go->AddComponent<Composer>();
    aim->horizontalDamping = 100.f; // far too slow on its own
    LensSettings lens;
    lens.fieldOfView = 60.f;
    lens.aspect = 1.f;
    const Vector3 from{1, 0, -8};
    const Quaternion ahead = aim->DesiredRotation(from, target.position(), lens);
    const Quaternion turned = Quaternion::Euler(0.f, 8.f, 0.f) * ahead; // target 8 degrees left

    // Half the zone spans atan(0.4 * tan 30), about 13 degrees. The target is 8 degrees off,
    // inside it, so the rotation must not change.
    aim->deadZoneWidth = 0.4f; // about 13 degrees each side at this lens
    EXPECT_TRUE(Quaternion::Approximately(aim->Step(from, turned, target.position(), lens, 0.1f, false),
                                          turned, 1e-2f));

    aim->deadZoneWidth = 0.f;
    aim->softZoneWidth = 0.1f; // about 3.3 degrees each side
    // Damping of 100 alone would leave nearly all of the 8 degrees. The soft zone's edge overrides
    // it and turns the camera about 4.7 degrees, until the target sits on that edge.
    const Quaternion held = aim->Step(from, turned, target.position(), lens, 0.1f, false);
    const float expected = std::atan(0.1f * std::tan(30.f * Mathf::Deg2Rad)) * Mathf::Rad2Deg;
    EXPECT_NEAR(Quaternion::Angle(held, ahead), expected, 0.05f);
}

TEST_F(StagesTest, GetOrAddStageAddsOnce) {
    GameObject* go = GameObject::Create("Vcam");
    auto* cam = go->AddComponent<VirtualCamera>();
    EXPECT_EQ(cam->GetStage<PerlinNoise>(), nullptr);
    PerlinNoise* noise = cam->GetOrAddStage<PerlinNoise>();
    // The second call must return the stage already there; a duplicate would shake the camera
    // twice.
    EXPECT_EQ(cam->GetOrAddStage<PerlinNoise>(), noise);
    EXPECT_EQ(go->GetComponents<PerlinNoise>().size(), 1u);
}

TEST_F(StagesTest, CentreOnActivationOffKeepsTheStartingAimDamped) {
    VirtualCamera& cam = MakeVcam(target, {0, 0, -10}, 10);
    auto* aim = cam.GetStage<Composer>();
    aim->centerOnActivate = false;
    aim->horizontalDamping = 1.f;
    // This is the starting aim, 90 degrees off the target, which the first step may only partly
    // correct when centring is off.
    cam.transform().SetRotation(Quaternion::Euler(0.f, 90.f, 0.f));
    MakeBrain({BlendStyle::Cut, 0.f});
    Step();
    const float off = Quaternion::Angle(cam.transform().rotation(), Quaternion::Identity());
    EXPECT_GT(off, 45.f);
    EXPECT_LT(off, 90.f);
    aim->centerOnActivate = true;
    // Drops the remembered pose, so the next step counts as a new activation and centerOnActivate
    // is applied again.
    cam.InvalidatePreviousState();
    Step();
    EXPECT_LT(Quaternion::Angle(cam.transform().rotation(), Quaternion::Identity()), 1e-2f);
}

} // namespace
} // namespace engine
