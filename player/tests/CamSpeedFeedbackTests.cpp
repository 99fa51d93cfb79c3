// The camera's speed feedback: targets from the character's speed and direction, easing on the
// scaled frame time, and what the eased values do to the lens, the follow offset and the shake.

#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"
#include "game/GameTypes.h"
#include "player/tests/CamRig.h"
#include "sdk/core/tests/SdkFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace player_test {
namespace {

using engine::Vector3;
using Karvex::Cam;

// Fixture that pairs a camera rig with a "Runner" object. SetSpeedFeedback sets targets, and
// advancing frames eases the current values toward them, so a test either reads the targets
// straight after the call or lets time pass to see the lens, offset and shake.
class CamSpeedFeedbackTest : public sdk_test::SdkTest {
protected:
    // The base fixture is complete when this body runs, so engine() is usable here. The types are
    // registered and the tween manager is added before a test body builds its first rig.
    CamSpeedFeedbackTest() {
        Karvex::RegisterAllTypes(engine::TypeRegistry::Instance());
        engine().AddSystem(std::make_unique<engine::TweenManager>());
    }

    // Makes a new runner and rig from a JSON settings string. The base lens is set to 70 in place
    // of the rig's 60, so the lens numbers in the tests start from 70. With follow false the
    // camera gets its offset but no target.
    void Build(const std::string& settings = "{}", bool follow = true) {
        runner = &engine::GameObject::Create("Runner")->transform();
        rig = std::make_unique<CamRig>(Settings(settings));
        cam = rig->cam;
        Step();
        cam->Reset({0, 6, -9});
        if (follow)
            cam->Follow(runner);
        cam->SetBaseFieldOfView(70.f);
        Step();
    }

    // Holds the targets for long enough that the values settle on them.
    void Settle(float e, float v, Vector3 d) {
        // The targets stay as set until the next call, so one call is enough for the 3 s that
        // follow.
        cam->SetSpeedFeedback(e, v, d);
        Advance(3.0);
    }

    // The scene owns the runner. CamRig has no destructor and holds plain pointers, so replacing
    // the rig does not remove its objects; the tests that build several rigs destroy the Cam
    // object themselves.
    engine::Transform* runner = nullptr;
    std::unique_ptr<CamRig> rig;
    Cam* cam = nullptr;
};

// The expected columns are the targets: n is e / v held to 0..1, s is the overspeed share, and a
// and t are the away and toward parts of the direction. With v = 4 and a multiplier of 12,
// overspeed spans 4 to 48, so e = 26 gives s = (26 - 4) / 44 = 0.5. The climb in {1, 5, 1} is
// dropped before normalizing, which leaves a = 0.7071 rather than a smaller share.
TEST_F(CamSpeedFeedbackTest, TargetsComeFromTheSpeedsAndTheGroundDirectionAgainstTheView) {
    struct Case {
        const char* name;
        const char* settings;
        float e, v;
        Vector3 d;
        Vector3 viewEuler;
        float n, s, a, t;
    } cases[] = {
        {"standing", "{}", 0, 4, {0, 0, 1}, {22, 0, 0}, 0, 0, 1, 0},
        {"half the normal speed", "{}", 2, 4, {0, 0, 1}, {22, 0, 0}, 0.5f, 0, 1, 0},
        {"normal speed", "{}", 4, 4, {0, 0, 1}, {22, 0, 0}, 1, 0, 1, 0},
        {"twelve times normal", "{}", 48, 4, {0, 0, 1}, {22, 0, 0}, 1, 1, 1, 0},
        {"overspeed half-way", "{}", 26, 4, {0, 0, 1}, {22, 0, 0}, 1, 0.5f, 1, 0},
        {"toward the camera", "{}", 4, 4, {0, 0, -1}, {22, 0, 0}, 1, 0, 0, 1},
        {"sideways", "{}", 4, 4, {1, 0, 0}, {22, 0, 0}, 1, 0, 0, 0},
        {"diagonal away, with a climb", "{}", 4, 4, {1, 5, 1}, {22, 0, 0}, 1, 0, 0.7071f, 0},
        {"no normal speed", "{}", 10, 0, {0, 0, 1}, {22, 0, 0}, 0, 0, 0, 0},
        {"negative effective speed", "{}", -3, 4, {0, 0, 1}, {22, 0, 0}, 0, 0, 1, 0},
        {"a multiplier of exactly 1",
         R"({"MaximumSpeedMultiplier": 1})",
         40,
         4,
         {0, 0, 1},
         {22, 0, 0},
         1,
         0,
         1,
         0},
        {"straight up", "{}", 4, 4, {0, 3, 0}, {22, 0, 0}, 1, 0, 0, 0},
        {"no direction", "{}", 4, 4, {0, 0, 0}, {22, 0, 0}, 1, 0, 0, 0},
        {"a camera looking straight down", "{}", 4, 4, {0, 0, 1}, {90, 0, 0}, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.settings);
        // The view is turned by hand after Build's last frame. No frame runs before the values are
        // read, so the targets must come from this rotation at the moment of the call.
        rig->view().SetRotation(engine::Quaternion::Euler(c.viewEuler));
        cam->SetSpeedFeedback(c.e, c.v, c.d);
        const Cam::SpeedFeedbackValues got = cam->speedFeedbackValues();
        EXPECT_NEAR(got.targetNormalSpeed, c.n, 1e-4f);
        EXPECT_NEAR(got.targetSpeed, c.s, 1e-4f);
        EXPECT_NEAR(got.targetAway, c.a, 1e-4f);
        EXPECT_NEAR(got.targetTowards, c.t, 1e-4f);
        // The next pass builds another rig, so this one's Cam object goes first. The pointers in
        // rig and cam must not be used again until Build has replaced them.
        engine::DestroyImmediate(&cam->gameObject());
    }
}

// The settled lens is the base, plus the opening toward 90 at normal speed, plus up to 20 for
// overspeed away from the camera, less 10 to 20 when running toward it, held to the maximum. Away
// at full overspeed is 70 + 20 + 20 = 110, which the default maximum cuts to 90. A base of 100 is
// already past 90, so the opening is 0 and not -10.
TEST_F(CamSpeedFeedbackTest, TheLensOpensWithSpeedAndAwayRunningAndNarrowsTowardTheCamera) {
    struct Case {
        const char* name;
        const char* settings;
        float base;
        float e;
        Vector3 d;
        float lens;
    } cases[] = {
        {"standing keeps the base", R"({"MaximumFieldOfView": 120})", 70, 0, {0, 0, 1}, 70},
        {"normal speed opens to the normal-speed lens",
         R"({"MaximumFieldOfView": 120})",
         70,
         4,
         {0, 0, 1},
         90},
        {"full overspeed away adds 20", R"({"MaximumFieldOfView": 120})", 70, 48, {0, 0, 1}, 110},
        {"the default maximum caps it", "{}", 70, 48, {0, 0, 1}, 90},
        {"a base above the normal-speed lens adds nothing",
         R"({"MaximumFieldOfView": 120})",
         100,
         4,
         {0, 0, 1},
         100},
        {"toward the camera at normal speed takes 10", "{}", 70, 4, {0, 0, -1}, 70 + 20 - 10},
        {"toward the camera at full overspeed takes 20",
         R"({"MaximumFieldOfView": 120})",
         70,
         48,
         {0, 0, -1},
         70 + 20 - 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.settings);
        // This replaces the 70 that Build set. It has to come after Build, because Build would
        // overwrite it.
        cam->SetBaseFieldOfView(c.base);
        Settle(c.e, 4.f, c.d);
        // Easing only approaches its target, so the lens is compared with a small tolerance.
        EXPECT_NEAR(rig->vcam->lens.fieldOfView, c.lens, 0.05f);
        EXPECT_NEAR(rig->output->fieldOfView, c.lens, 0.05f) << "the brain shows the lens";
        engine::DestroyImmediate(&cam->gameObject());
    }
}

// The pull-back follows the ground part of the offset only. The base offset is about (0, 4.41,
// -6.41), so its ground direction is (0, 0, -1) and full overspeed adds (0, 0, -0.9), leaving the
// height alone.
TEST_F(CamSpeedFeedbackTest, OverspeedPullsTheCameraBackOnTheGroundAndShakesItPastTheNoiseStart) {
    Build();
    const Vector3 base = rig->body().followOffset;
    Settle(48.f, 4.f, {0, 0, 1});
    const Vector3 pulled = rig->body().followOffset - base;
    const Vector3 back = Vector3{base.x, 0, base.z}.Normalized() * 0.9f;
    EXPECT_TRUE(Vector3::Approximately(pulled, back, 0.01f)) << pulled;
    // The gain grows from 0 at the noise start of 0.6 to 0.4 at full overspeed. At s = 0.8 it is
    // 0.4 * (0.8 - 0.6) / (1 - 0.6) = 0.2, the half-way row below. A noise start of 1 leaves no
    // range to grow in, so the gain stays 0 even at s = 1.
    EXPECT_NEAR(rig->noise().amplitudeGain, 0.4f, 0.01f);
    EXPECT_FLOAT_EQ(rig->noise().frequencyGain, 1.8f);

    struct Case {
        const char* name;
        const char* settings;
        float e;
        float amplitude;
    } shakes[] = {
        {"at the noise start", "{}", 4.f + 44.f * 0.6f, 0.f},
        {"below the noise start", "{}", 20.f, 0.f},
        {"half-way past it", "{}", 4.f + 44.f * 0.8f, 0.2f},
        {"a noise start of 1 never shakes", R"({"NoiseStart": 1})", 48.f, 0.f},
    };
    for (const Case& c : shakes) {
        SCOPED_TRACE(c.name);
        // Destroying at the top of the loop also removes the rig used by the checks above. The
        // last rig is left for the fixture's teardown.
        engine::DestroyImmediate(&cam->gameObject());
        Build(c.settings);
        Settle(c.e, 4.f, {0, 0, 1});
        EXPECT_NEAR(rig->noise().amplitudeGain, c.amplitude, 0.01f);
    }
}

TEST_F(CamSpeedFeedbackTest, APullBackWithoutAGroundOffsetFallsBackToTheClassicBaseOffset) {
    Build();
    // An offset straight up has no ground part and so no direction to normalize. The z of the
    // classic base offset, about 2.594, supplies it instead, which gives (0, 0, 0.9). The duration
    // of 0 applies the offset without an ease.
    cam->SetFollowOffset({0, 5, 0}, 0.f);
    Settle(48.f, 4.f, {0, 0, 1});
    const Vector3 fallback = Vector3{0, 0, cam->classicBaseOffset().z}.Normalized() * 0.9f;
    EXPECT_TRUE(Vector3::Approximately(cam->GetSpeedFeedbackOffset(), fallback, 0.01f))
        << cam->GetSpeedFeedbackOffset();
}

TEST_F(CamSpeedFeedbackTest, TheTowardValueEasesAtTheAwayValuesPace) {
    Build();
    Settle(4.f, 4.f, {0, 0, -1});
    // The test needs t near 1 at the start, otherwise the sum checked below would not begin at 1.
    // The assert ends the test here if it has not settled.
    ASSERT_NEAR(cam->speedFeedbackValues().towards, 1.f, 1e-3f);
    // Turning away: a rises (rise time 0.16 s) while t falls, on a's rise time, not its fall time.
    cam->SetSpeedFeedback(4.f, 4.f, {0, 0, 1});
    Advance(0.16);
    const Cam::SpeedFeedbackValues v = cam->speedFeedbackValues();
    // With one smoothing time both values cover the same fraction of their way: if a has risen to
    // 0.6, t has fallen to 0.4. Two different times would move the sum away from 1 in the middle
    // of the turn.
    EXPECT_NEAR(v.away + v.towards, 1.f, 0.02f) << "the two mirror each other on one smoothing time";
    EXPECT_GT(v.away, 0.4f);
}

TEST_F(CamSpeedFeedbackTest, APauseFreezesTheValues) {
    Build();
    cam->SetSpeedFeedback(48.f, 4.f, {0, 0, 1});
    // A short advance stops the easing part-way, so there is still movement left for the pause to
    // freeze.
    Advance(0.1);
    const float s = cam->speedFeedbackValues().speed;
    int pause = 0;
    // The address of the local only identifies who asked for the scale; its value is not used. The
    // same address has to be given to ReleaseTimeScale.
    engine::Time::RequestTimeScale(&pause, 0.f);
    Advance(1.0);
    EXPECT_FLOAT_EQ(cam->speedFeedbackValues().speed, s);
    engine::Time::ReleaseTimeScale(&pause);
    Advance(1.0);
    // The target was not set again after the pause, so the further rise shows that it was kept.
    EXPECT_GT(cam->speedFeedbackValues().speed, s + 0.1f);
}

// The lens needs only the speeds, so it still reaches the default cap of 90. The pull-back and the
// damping depend on a follow target and stay at their resting values, even at full overspeed.
TEST_F(CamSpeedFeedbackTest, WithoutATargetTheLensFollowsSpeedButTheOffsetAndDampingRest) {
    Build("{}", false);
    const Vector3 offset = rig->body().followOffset;
    Settle(48.f, 4.f, {0, 0, 1});
    EXPECT_NEAR(rig->vcam->lens.fieldOfView, 90.f, 0.05f);
    EXPECT_TRUE(Vector3::Approximately(rig->body().followOffset, offset, 1e-5f));
    EXPECT_FLOAT_EQ(rig->body().xDamping, 0.f);
    EXPECT_FLOAT_EQ(rig->aim().horizontalDamping, 0.f);
}

} // namespace
} // namespace player_test
