/*
 * Tests the camera brain from choosing a camera to writing the output pose and lens. Each test
 * builds virtual cameras around a shared target, adds a brain, then changes priorities or settings
 * and steps whole frames. Sixty steps make one second, so step counts translate directly into
 * blend progress.
 */
#include "VcamTestSupport.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Time.h"
#include "engine/testing/EngineTest.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using namespace vcamtest;

class CameraBrainTest : public testing::EngineTest {
protected:
    // GoogleTest builds a new fixture for each test, so each gets its own target. As it sits at
    // the origin, a camera's offset is also its expected world position.
    Transform& target = MakeTarget({0, 0, 0});
};

TEST_F(CameraBrainTest, ShowsTheHighestPriorityAndBreaksTiesByActivation) {
    VirtualCamera& low = MakeVcam(target, {0, 0, -1}, 5, "Low");
    VirtualCamera& first = MakeVcam(target, {0, 0, -2}, 20, "First");
    VirtualCamera& second = MakeVcam(target, {0, 0, -3}, 20, "Second");
    CameraBrain& brain = MakeBrain({BlendStyle::Cut, 0.f});

    struct Stage {
        std::function<void()> change;
        VirtualCamera* shown;
    };
    // The entries build on one another: each starts from the state the previous ones left.
    // Destroying `first` has to come last, since its reference is unusable afterwards.
    const std::vector<Stage> stages = {
        {[] {}, &second},                            // tie: the later one
        {[&] { second.SetEnabled(false); }, &first}, // a disabled camera is out
        {[&] { second.SetEnabled(true); }, &second}, // re-enabling counts as newest
        {[&] { first.Prioritize(); }, &first},       // as does prioritising
        {[&] { low.priority = 30; }, &low},          // priority beats recency
        {[&] { low.gameObject().SetActive(false); }, &first},
        {[&] { DestroyImmediate(&first.gameObject()); }, &second},
    };
    for (size_t i = 0; i < stages.size(); ++i) {
        SCOPED_TRACE(i);
        stages[i].change();
        Step();
        EXPECT_EQ(brain.activeVirtualCamera(), stages[i].shown);
        // With a cut there is no blend to wait for, so the output must equal the shown camera's
        // state after a single step.
        EXPECT_EQ(brain.transform().position(), stages[i].shown->state().position);
    }
}

TEST_F(CameraBrainTest, NoVirtualCameraLeavesTheCameraWhereItIs) {
    CameraBrain& brain = MakeBrain({BlendStyle::Cut, 0.f});
    // A position away from the origin, so that a reset to zero would be noticed.
    brain.transform().SetPosition({1, 2, 3});
    Step(3);
    EXPECT_EQ(brain.activeVirtualCamera(), nullptr);
    EXPECT_EQ(brain.transform().position(), Vector3(1, 2, 3));
}

TEST_F(CameraBrainTest, CutSwitchesInTheSameFrame) {
    VirtualCamera& a = MakeVcam(target, {0, 0, -5}, 10, "A");
    VirtualCamera& b = MakeVcam(target, {5, 0, 0}, 5, "B");
    // B is damped heavily, but it starts fresh when it goes live, so the cut is clean.
    b.GetStage<Transposer>()->xDamping = 5.f;
    // Far from the target, so any damping left over from this pose would show in the exact
    // comparison below.
    b.transform().SetPosition({100, 100, 100});
    CameraBrain& brain = MakeBrain({BlendStyle::Cut, 0.f});
    Step();
    EXPECT_EQ(brain.transform().position(), a.state().position);
    b.priority = 20;
    Step();
    EXPECT_FALSE(brain.IsBlending());
    EXPECT_EQ(brain.transform().position(), Vector3(5, 0, 0));
}

TEST_F(CameraBrainTest, BlendTakesItsTimeAlongTheCurve) {
    MakeVcam(target, {0, 0, -10}, 10, "A");
    VirtualCamera& b = MakeVcam(target, {0, 0, 10}, 5, "B");
    CameraBrain& brain = MakeBrain({BlendStyle::Linear, 1.f});
    Step();
    EXPECT_FALSE(brain.IsBlending()) << "the first camera is cut to";
    EXPECT_EQ(brain.transform().position(), Vector3(0, 0, -10));

    b.priority = 20;
    // The step in which the switch happens already counts: 30 steps give a progress of 0.5, and z
    // is midway between -10 and 10.
    Step(30); // half a second
    EXPECT_TRUE(brain.IsBlending());
    EXPECT_NEAR(brain.blendProgress(), 0.5f, 1e-3f);
    EXPECT_NEAR(brain.transform().position().z, 0.f, 1e-3f);
    // This makes 59 of 60 steps, so the blend must still be running; the next step completes it.
    Step(29);
    EXPECT_TRUE(brain.IsBlending());
    Step(1);
    EXPECT_FALSE(brain.IsBlending());
    EXPECT_EQ(brain.activeVirtualCamera(), &b);
    EXPECT_TRUE(Vector3::Approximately(brain.transform().position(), Vector3(0, 0, 10), 1e-4f));
}

TEST_F(CameraBrainTest, BlendCurvesShapeTheProgress) {
    struct Case {
        BlendStyle style;
        float quarter;
    };
    // Expected values at t = 0.25: 3t² - 2t³ is 0.15625, t² is 0.0625 and 1 - (1 - t)² is 0.4375.
    // A cut is complete at any time, hence 1.
    for (const Case c : {Case{BlendStyle::Linear, 0.25f}, Case{BlendStyle::EaseInOut, 0.15625f},
                         Case{BlendStyle::EaseIn, 0.0625f}, Case{BlendStyle::EaseOut, 0.4375f},
                         Case{BlendStyle::Cut, 1.f}}) {
        EXPECT_FLOAT_EQ((BlendDefinition{c.style, 1.f}.Evaluate(0.25f)), c.quarter);
    }
    EXPECT_TRUE((BlendDefinition{BlendStyle::Linear, 0.f}.IsCut()));
}

TEST_F(CameraBrainTest, InterruptedBlendContinuesFromWhatIsOnScreen) {
    MakeVcam(target, {0, 0, -10}, 10, "A");
    VirtualCamera& b = MakeVcam(target, {10, 0, 0}, 5, "B");
    VirtualCamera& c = MakeVcam(target, {0, 10, 0}, 5, "C");
    CameraBrain& brain = MakeBrain({BlendStyle::Linear, 1.f});
    Step();
    b.priority = 20;
    Step(30);
    // Halfway from A to B, at about (5, 0, -5).
    const Vector3 before = brain.transform().position();
    c.priority = 30;
    Step();
    // C is about 12.2 units away, so one sixtieth of the way is about 0.2. Jumping to B or C would
    // move the camera by 7 units or more and fail.
    EXPECT_LT(Vector3::Distance(before, brain.transform().position()), 0.5f) << "no jump on the switch";
    EXPECT_TRUE(brain.IsBlending());
    Step(60);
    EXPECT_TRUE(Vector3::Approximately(brain.transform().position(), Vector3(0, 10, 0), 1e-4f));
}

TEST_F(CameraBrainTest, DestroyedSourceMidBlendFreezesItsLastPose) {
    VirtualCamera& a = MakeVcam(target, {0, 0, -10}, 10, "A");
    VirtualCamera& b = MakeVcam(target, {0, 0, 10}, 5, "B");
    CameraBrain& brain = MakeBrain({BlendStyle::Linear, 1.f});
    Step();
    b.priority = 20;
    // One sixth of the blend has passed when its source camera is destroyed.
    Step(10);
    DestroyImmediate(&a.gameObject());
    // Together with the ten steps before, this fills the one-second blend, so the output should
    // have reached B.
    Step(50);
    EXPECT_TRUE(Vector3::Approximately(brain.transform().position(), Vector3(0, 0, 10), 1e-4f));
}

TEST_F(CameraBrainTest, LensGoesToTheOutputCamera) {
    FakeLens* lens = nullptr;
    MakeBrain({BlendStyle::Cut, 0.f}, &lens);
    // Both values differ from the LensSettings defaults, so the checks below cannot pass unless
    // the lens was really copied.
    lens->fov = 55.f;
    lens->ratio = 0.5f;
    VirtualCamera& cam = MakeVcam(target, {0, 0, -4}, 10);
    cam.CopyLensFrom(*lens);
    EXPECT_EQ(cam.lens.fieldOfView, 55.f);
    EXPECT_EQ(cam.lens.aspect, 0.5f);
    // Changed after the copy, so the output camera can only show 70 if the brain writes the
    // virtual camera's lens back to it.
    cam.lens.fieldOfView = 70.f;
    Step();
    EXPECT_EQ(lens->fov, 70.f);
}

TEST_F(CameraBrainTest, TimeScaleZeroFreezesABlendUnlessTimeScaleIsIgnored) {
    MakeVcam(target, {0, 0, -10}, 10, "A");
    VirtualCamera& b = MakeVcam(target, {0, 0, 10}, 5, "B");
    CameraBrain& brain = MakeBrain({BlendStyle::Linear, 1.f});
    Step();
    b.priority = 20;
    // Set after the priority change but before the next step, so the blend begins with time
    // already stopped and its progress stays at 0.
    Time::SetTimeScale(0.f);
    Step(30);
    EXPECT_NEAR(brain.blendProgress(), 0.f, 1e-6f);
    // The time scale is still 0 here, so only unscaled time can carry the blend through its full
    // second.
    brain.ignoreTimeScale = true;
    Step(60);
    EXPECT_FALSE(brain.IsBlending());
}

} // namespace
} // namespace engine
