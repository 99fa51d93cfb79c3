// The follow camera on its virtual-camera rig: offsets, pitch, damping, the finish freeze, the base
// field of view, the dodge kick and the death look.

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/ColorGrading.h"
#include "engine/render/Vignette.h"
#include "engine/tween/TweenManager.h"
#include "game/GameTypes.h"
#include "player/tests/CamRig.h"
#include "sdk/core/tests/SdkFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace player_test {
namespace {

using engine::Vector3;
using Karvex::Cam;

// Fixture for the camera's own operations, with a runner at the origin and the map offset fixed.
// Some calls take effect at once and others over frames, so where a test does or does not step
// before a check is part of what it checks.
class CamTest : public sdk_test::SdkTest {
protected:
    // Runs after the base fixture is built, so engine() is available, and before a test body
    // creates a rig.
    CamTest() {
        Karvex::RegisterAllTypes(engine::TypeRegistry::Instance());
        engine().AddSystem(std::make_unique<engine::TweenManager>());
    }

    // A rig following a runner at the origin facing +z, on a rioter offset of (0, 6, -9).
    void Build(std::shared_ptr<Karvex::CameraSpeedFeedbackSettings> settings = Settings()) {
        // Each call makes a fresh runner and rig. A null settings pointer is passed on to the Cam
        // as it is, and the calls below are then made on a camera without settings.
        runner = &engine::GameObject::Create("Runner")->transform();
        rig = std::make_unique<CamRig>(std::move(settings));
        cam = rig->cam;
        Step();
        cam->Reset(kMapOffset);
        cam->Follow(runner);
        Step();
    }

    // Works out the expected offset apart from the Cam. Pitching (0, -0.5, 3) by 22 degrees gives
    // about (0, -1.587, 2.594), so the result is (0, 4.413, -6.406).
    Vector3 ClassicOffset() const {
        return kMapOffset + engine::Quaternion::Euler(22, 0, 0) * Vector3{0, -0.5f, 3};
    }

    // Looks only at the scene's root objects and matches the name exactly, so the freeze anchor
    // has to stay unparented and keep this name for the tests to find it.
    bool AnchorExists() const {
        for (engine::GameObject* go : engine::SceneManager::GetActiveScene().GetRootGameObjects())
            if (go->name() == "Cam_FinishCameraAnchor")
                return true;
        return false;
    }

    static constexpr Vector3 kMapOffset{0, 6, -9};
    engine::Transform* runner = nullptr;
    std::unique_ptr<CamRig> rig;
    Cam* cam = nullptr;
};

// The follow offset is in world space, so it does not turn with the runner. With the runner at (0,
// 0, 5) the camera belongs at about (0, 4.41, -1.41).
TEST_F(CamTest, TheClassicCameraKeepsTheMapOffsetPlusTheBaseOffsetAndLooksTenDegreesAboveTheRunner) {
    Build();
    EXPECT_TRUE(Vector3::Approximately(cam->classicBaseOffset(), {0, -1.5874f, 2.5942f}, 1e-3f))
        << cam->classicBaseOffset();
    EXPECT_TRUE(Vector3::Approximately(rig->body().followOffset, ClassicOffset(), 1e-4f));
    EXPECT_EQ(rig->body().bindingMode, engine::BindingMode::WorldSpace);
    for (const Vector3 at : {Vector3{0, 0, 5}, Vector3{3, 1, 20}}) {
        runner->SetPosition(at);
        // One frame is enough because the damping is 0 at rest; any lag would show up in the
        // position check.
        Step();
        EXPECT_TRUE(Vector3::Approximately(rig->view().position(), at + ClassicOffset(), 1e-3f))
            << rig->view().position();
        EXPECT_NEAR(rig->PitchAbove(at), 10.f, 0.05f);
    }
}

// The aim has to move with the lens, since a fixed screen position covers a different angle at
// each field of view. At 90 degrees screenY is 0.5 + 0.1763 / 2 = 0.588, while at 30 degrees it is
// 0.5 + 0.1763 / 0.536 = 0.829.
TEST_F(CamTest, TheTenDegreePitchHoldsAtEveryLens) {
    Build();
    for (const float fov : {30.f, 70.f, 90.f}) {
        SCOPED_TRACE(fov);
        cam->SetBaseFieldOfView(fov);
        Step(2);
        EXPECT_NEAR(rig->output->fieldOfView, fov, 0.02f);
        EXPECT_NEAR(rig->aim().screenY,
                    0.5f + std::tan(10.f * engine::Mathf::Deg2Rad) /
                               (2.f * std::tan(fov * 0.5f * engine::Mathf::Deg2Rad)),
                    1e-4f);
        EXPECT_NEAR(rig->PitchAbove(runner->position()), 10.f, 0.05f);
        // screenY grows downward and viewport y grows upward, so a screenY above 0.5 matches a
        // viewport y below 0.5.
        EXPECT_LT(rig->output->WorldToViewportPoint(runner->position()).y, 0.5f) << "below the centre";
    }
}

// The height eases from about 4.41 to 10, and the half-second check only asks that it is clear of
// both ends, so it does not depend on the shape of the ease. At 1.1 s the one-second ease is over
// and the offset must match the target.
TEST_F(CamTest, AnEasedFollowOffsetMovesOverItsTimeAndResetAppliesAtOnce) {
    Build();
    const Vector3 from = rig->body().followOffset, to{0, 10, -14};
    cam->SetFollowOffset(to, 1.f);
    Advance(0.5);
    const Vector3 mid = rig->body().followOffset;
    EXPECT_GT(mid.y, from.y + 0.5f);
    EXPECT_LT(mid.y, to.y - 0.5f);
    Advance(0.6);
    EXPECT_TRUE(Vector3::Approximately(rig->body().followOffset, to, 1e-4f));
    // A Reset mid-ease stops it and applies the new offset at once.
    cam->SetFollowOffset(from, 1.f);
    Advance(0.3);
    cam->Reset(kMapOffset);
    EXPECT_TRUE(Vector3::Approximately(rig->body().followOffset, ClassicOffset(), 1e-4f));
    // This runs past the end of the interrupted ease. If that ease were still alive, it would pull
    // the offset away from the one Reset applied.
    Advance(1.0);
    EXPECT_TRUE(Vector3::Approximately(rig->body().followOffset, ClassicOffset(), 1e-4f));
}

// Overspeed raises the damping of both the body and the aim, with less on y than on x and z so
// that the height follows more tightly.
TEST_F(CamTest, OverspeedLoosensTheDampingSoTheCameraLagsAndAtRestItSticks) {
    Build();
    // 12 times the normal speed straight away from the camera: full overspeed.
    cam->SetSpeedFeedback(48.f, 4.f, {0, 0, 1});
    Advance(2.0);
    EXPECT_NEAR(rig->body().xDamping, 0.8f, 0.01f);
    EXPECT_NEAR(rig->body().zDamping, 0.8f, 0.01f);
    EXPECT_NEAR(rig->body().yDamping, 0.24f, 0.01f);
    EXPECT_NEAR(rig->aim().horizontalDamping, 0.35f, 0.01f);
    EXPECT_NEAR(rig->aim().verticalDamping, 0.2f, 0.01f);
    // Moves the runner 8 units over ten frames, fast enough for the damped camera to fall behind.
    for (int i = 0; i < 10; ++i) {
        runner->SetPosition(runner->position() + Vector3{0, 0, 0.8f});
        Step();
    }
    // The current follow offset already contains the overspeed pull-back, so the distance measured
    // here is lag alone.
    const Vector3 wanted = runner->position() + rig->body().followOffset;
    EXPECT_GT(Vector3::Distance(rig->vcam->transform().position(), wanted), 0.5f) << "lags behind";

    cam->SetSpeedFeedback(0.f, 4.f, Vector3::Zero());
    Advance(3.0);
    EXPECT_NEAR(rig->body().zDamping, 0.f, 1e-3f);
    // With the damping back at 0, even a jump of 5 units has to be caught up within a single
    // frame.
    runner->SetPosition(runner->position() + Vector3{0, 0, 5});
    Step();
    EXPECT_TRUE(Vector3::Approximately(rig->vcam->transform().position(),
                                       runner->position() + rig->body().followOffset, 0.02f));
}

// During the freeze the camera's position is held by an anchor while its aim stays on the runner.
// The view therefore turns but does not travel, and the runner keeps its place 10 degrees below
// the view centre.
TEST_F(CamTest, TheFinishFreezeHoldsThePoseWhileLookingAtTheJumpingRunner) {
    Build();
    const Vector3 held = rig->view().position();
    cam->BeginFinishJumpFollow(runner);
    EXPECT_TRUE(AnchorExists());
    EXPECT_TRUE(cam->isFinishJumpFollow());
    for (const Vector3 at : {Vector3{1, 2, 4}, Vector3{2, 3, 7}, Vector3{3, 0, 9}}) {
        runner->SetPosition(at);
        Step();
        EXPECT_TRUE(Vector3::Approximately(rig->view().position(), held, 1e-3f)) << rig->view().position();
        EXPECT_NEAR(rig->PitchAbove(at), 10.f, 0.1f);
    }
    cam->ClearFinishJumpFollow();
    // No frame runs between the call and this check, so the anchor has to be gone at once and not
    // at the end of a frame.
    EXPECT_FALSE(AnchorExists());
    Step();
    // The runner now stands at (3, 0, 9), so the camera returns to about (3, 4.41, 2.59), in one
    // frame because the damping is 0.
    EXPECT_TRUE(Vector3::Approximately(rig->view().position(), runner->position() + ClassicOffset(), 1e-2f));
    // Follow ends a freeze too.
    cam->FreezeFollowTarget();
    EXPECT_TRUE(AnchorExists());
    cam->Follow(runner);
    EXPECT_FALSE(AnchorExists());
    EXPECT_FALSE(cam->isFinishJumpFollow());
}

// The base is held between the two bounds in whichever order they are given: 80 and 40 act as 40
// to 80, so a request for 20 becomes 40. The wide tolerance of 0.6 leaves room for a tween sampled
// between frames, such as 70 to 50 at its half-way value of 60.
TEST_F(CamTest, TheBaseFieldOfViewStaysInsideTheSettingsRange) {
    struct Case {
        const char* name;
        const char* settings;
        std::function<void(Cam&)> act;
        double after;
        float expected;
    } cases[] = {
        {"set above the maximum", "{}", [](Cam& c) { c.SetBaseFieldOfView(200.f); }, 0.0, 90.f},
        {"tween with no duration", "{}", [](Cam& c) { c.TweenBaseFieldOfView(50.f, 0.f); }, 0.0, 50.f},
        {"tween half-way", "{}", [](Cam& c) { c.TweenBaseFieldOfView(50.f, 1.f); }, 0.5, 60.f},
        {"tween past the maximum", "{}", [](Cam& c) { c.TweenBaseFieldOfView(200.f, 1.f); }, 1.2, 90.f},
        {"reversed bounds", R"({"MinimumFieldOfView": 80, "MaximumFieldOfView": 40})",
         [](Cam& c) { c.SetBaseFieldOfView(20.f); }, 0.0, 40.f},
        {"a set stops a tween", "{}",
         [](Cam& c) {
             // The tween is started first so that the set has something to stop. Reading after 1.2
             // s, beyond the tween's one second, would show 30 if it had gone on.
             c.TweenBaseFieldOfView(30.f, 1.f);
             c.SetBaseFieldOfView(75.f);
         },
         1.2, 75.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(Settings(c.settings));
        // Gives the tweens a known start. A row with no wait is read straight after the action, so
        // its value must apply without a frame.
        cam->SetBaseFieldOfView(70.f);
        c.act(*cam);
        if (c.after > 0.0)
            Advance(c.after);
        EXPECT_NEAR(cam->GetBaseFieldOfView(), c.expected, 0.6f);
        engine::DestroyImmediate(&cam->gameObject());
    }
}

// The kick adds 3.5 degrees on top of the base lens and runs on unscaled time. At a scale of 0.35,
// 0.15 s of real time is only about 0.05 s of game time, so a kick on game time would not be at
// its top yet.
TEST_F(CamTest, ThePerfectDodgeKickWidensTheLensOnRealTimeOnceAtATime) {
    Build();
    cam->SetBaseFieldOfView(70.f);
    Step();
    engine::Time::RequestTimeScale(this, 0.35f);
    cam->PlayPerfectDodgeFovKick();
    ASSERT_TRUE(cam->IsPerfectDodgeFovKickActive());
    Advance(0.15);
    EXPECT_NEAR(rig->output->fieldOfView, 73.5f, 0.15f) << "the top after 0.15 s of real time";
    cam->PlayPerfectDodgeFovKick();
    Advance(0.5);
    EXPECT_LT(rig->output->fieldOfView, 73.5f) << "a second kick while the first runs changes nothing";
    // A win's ease during the kick is not undone when the kick ends.
    cam->TweenBaseFieldOfView(50.f, 0.f);
    // With the earlier waits this makes 1.75 s of real time since the first kick, after which it
    // must have ended by itself.
    Advance(1.1);
    EXPECT_FALSE(cam->IsPerfectDodgeFovKickActive());
    EXPECT_FLOAT_EQ(cam->GetBaseFieldOfView(), 50.f);
    EXPECT_NEAR(rig->output->fieldOfView, 50.f, 0.02f) << "the lens is base + speed offset at the end";
    cam->PlayPerfectDodgeFovKick();
    EXPECT_TRUE(cam->IsPerfectDodgeFovKickActive()) << "a kick after the first ended runs again";
    // The request is keyed by the fixture's address and stays in force until that same key
    // releases it.
    engine::Time::ReleaseTimeScale(this);
}

// The look comes in two stages on game time, which runs at half speed here. The first applies at
// once; the second waits 0.5 s of game time, so 1 s of real time.
TEST_F(CamTest, TheDeathLookSlowsTimeUntilResetAndAPauseWinsMeanwhile) {
    Build();
    ASSERT_NE(cam->vignette(), nullptr);
    EXPECT_FLOAT_EQ(cam->colorGrading()->saturation, 25.f);
    cam->Wasted();
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.5f);
    EXPECT_FLOAT_EQ(cam->colorGrading()->saturation, -50.f);
    EXPECT_FLOAT_EQ(cam->colorGrading()->postExposure, -3.f);
    EXPECT_TRUE(cam->isFinishJumpFollow()) << "the camera stops where it is";
    // 0.9 s of real time is 0.45 s of game time, just before the late stage. The next 0.2 s brings
    // it to 0.55 s, just after.
    Advance(0.9);
    EXPECT_FLOAT_EQ(cam->vignette()->intensity, 0.f) << "the vignette waits 0.5 s of game time";
    EXPECT_FALSE(rig->wasted->activeSelf());
    Advance(0.2);
    // The vignette overshoots before it settles: it is above 0.6 here and eases back to 0.5 by the
    // check a second later.
    EXPECT_GT(cam->vignette()->intensity, 0.6f);
    EXPECT_FLOAT_EQ(cam->colorGrading()->saturation, -100.f);
    EXPECT_TRUE(rig->wasted->activeSelf());
    Advance(1.0);
    EXPECT_NEAR(cam->vignette()->intensity, 0.5f, 1e-3f);
    EXPECT_NEAR(cam->vignette()->smoothness, 0.75f, 1e-3f);
    EXPECT_NEAR(cam->colorGrading()->contrast, 30.f, 1e-3f);

    // An ad's pause wins over the slow motion, which holds again once the ad ends.
    int ad = 0;
    // Both requests exist side by side under their own keys. The pause puts 0 in force without
    // replacing the 0.5, so releasing it brings the slow motion back with no new call.
    engine::Time::RequestTimeScale(&ad, 0.f);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.f);
    engine::Time::ReleaseTimeScale(&ad);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.5f);

    // All the checks that follow run without a frame in between, so Reset has to restore time,
    // grading, vignette, text and anchor by itself.
    cam->Reset(kMapOffset);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f);
    EXPECT_FLOAT_EQ(cam->colorGrading()->saturation, 25.f);
    EXPECT_FLOAT_EQ(cam->colorGrading()->contrast, 0.f);
    EXPECT_FLOAT_EQ(cam->vignette()->intensity, 0.f);
    EXPECT_FALSE(rig->wasted->activeSelf());
    EXPECT_FALSE(AnchorExists());
}

TEST_F(CamTest, AResetBeforeTheDeathLooksLateStepKeepsTheNormalLook) {
    Build();
    cam->Wasted();
    // 0.3 s of real time is 0.15 s of game time, well before the late stage at 0.5 s. The 2 s
    // after the reset run at full speed and pass that point, so a late step that had not been
    // cancelled would darken the picture again.
    Advance(0.3);
    cam->Reset(kMapOffset);
    Advance(2.0);
    EXPECT_FLOAT_EQ(cam->colorGrading()->saturation, 25.f);
    EXPECT_FLOAT_EQ(cam->vignette()->intensity, 0.f);
    EXPECT_FLOAT_EQ(cam->colorGrading()->contrast, 0.f);
    EXPECT_FALSE(rig->wasted->activeSelf());
}

// Build has already called Reset and Follow on the disabled camera, and the calls below repeat
// them and add the rest. The wait of 1.5 s gives a tween or a delayed step time to show itself if
// one had started.
TEST_F(CamTest, WithoutItsSettingsTheCameraReportsItAndEveryOperationDoesNothing) {
    Build(nullptr);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "Cam requires a CameraSpeedFeedbackSettings asset."));
    EXPECT_FALSE(cam->enabled());
    cam->Reset(kMapOffset);
    cam->Follow(runner);
    cam->SetBaseFieldOfView(20.f);
    cam->TweenBaseFieldOfView(50.f, 1.f);
    cam->SetSpeedFeedback(48.f, 4.f, {0, 0, 1});
    cam->PlayPerfectDodgeFovKick();
    cam->BeginFinishJumpFollow(runner);
    cam->Wasted();
    Advance(1.5);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f);
    EXPECT_FALSE(cam->IsPerfectDodgeFovKickActive());
    EXPECT_FALSE(AnchorExists());
    EXPECT_FALSE(rig->wasted->activeSelf());
    EXPECT_FALSE(rig->vcam->follow) << "the virtual camera is left alone";
    // No stage was created, so the rig's body(), aim() and noise() must not be used in this test:
    // they dereference the stage pointer.
    EXPECT_EQ(rig->vcam->GetStage<engine::Transposer>(), nullptr);
    // 60 is the value CamRig gave the output camera, so neither the base of 20 nor the tween to 50
    // reached it.
    EXPECT_FLOAT_EQ(rig->output->fieldOfView, 60.f);
}

// Checks the real asset instead of the defaults, so a change to these tuned values has to be made
// here too.
TEST_F(CamTest, TheShippedSettingsAssetLoadsItsValues) {
    auto s =
        engine::Resources::Load<Karvex::CameraSpeedFeedbackSettings>("Camera/CameraSpeedFeedbackSettings");
    ASSERT_NE(s, nullptr);
    // If the two were equal, the cap would swallow the widening: the lens would already be at its
    // maximum at normal speed.
    EXPECT_GT(s->MaximumFieldOfView(), s->NormalSpeedFieldOfView()) << "room for the overspeed widening";
    EXPECT_FLOAT_EQ(s->NoiseStart(), 0.6f);
    EXPECT_FLOAT_EQ(s->MaximumSpeedMultiplier(), 12.f);
    EXPECT_FLOAT_EQ(s->NoiseFrequency(), 1.8f);
}

} // namespace
} // namespace player_test
