/*
 * Checks that camera damping depends on elapsed time and not on frame rate. The first tests call
 * Damper::Damp directly, where each call returns the part of the remaining gap to close in one
 * frame. The later test runs a whole engine through CatchUp, which lets a virtual camera chase a
 * jumped target at a chosen frame length and returns the brain's output for comparison.
 */
#include "VcamTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/vcam/Damper.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

using namespace vcamtest;

TEST(DamperTest, LeavesOnePercentAfterTheDampingTimeAtAnyFrameRate) {
    struct Case {
        float damping;
        float seconds;
    };
    // The gap left is 10 * 0.01^(seconds / damping): damping 2 over 1 second gives 0.01^0.5 = 0.1,
    // so 1 of the 10 units remains.
    for (const Case c : {Case{0.5f, 0.5f}, Case{0.5f, 1.f}, Case{2.f, 1.f}, Case{0.1f, 0.3f}}) {
        for (const int fps : {30, 60, 120, 144}) {
            SCOPED_TRACE(testing::Message() << "damping " << c.damping << " fps " << fps);
            float gap = 10.f;
            // Rounding to whole frames can miss the exact time, as 0.3 s at 144 fps is 43.2 frames
            // and runs 43. By then the gap is near 1e-5, well inside the tolerance.
            const int frames = static_cast<int>(std::lround(c.seconds * static_cast<float>(fps)));
            for (int i = 0; i < frames; ++i)
                gap -= Damper::Damp(gap, c.damping, 1.f / static_cast<float>(fps));
            EXPECT_NEAR(gap, 10.f * std::pow(0.01f, c.seconds / c.damping), 1e-4f);
        }
    }
}

TEST(DamperTest, NoDampingSticksAndNoTimeHolds) {
    EXPECT_EQ(Damper::Damp(3.f, 0.f, 0.016f), 3.f);
    EXPECT_EQ(Damper::Damp(3.f, -1.f, 0.016f), 3.f);
    EXPECT_EQ(Damper::Damp(3.f, 1.f, 0.f), 0.f);
    EXPECT_EQ(Damper::Damp(Vector3(1, 2, 3), Vector3(0, 1, 0), 0.f), Vector3(1, 0, 3));
}

// The whole camera at a given frame rate: the target jumps and the damped camera catches up,
// either by moving (body damping) or, standing still, by turning (aim damping).
CameraState CatchUp(double frameDelta, double seconds, bool move) {
    EngineOptions options;
    options.frameDelta = frameDelta;
    Engine engine(options);
    Transform& target = MakeTarget({0, 0, 0});
    VirtualCamera& cam = MakeVcam(target, {0, 3, -6}, 10);
    if (move) {
        auto* body = cam.GetStage<Transposer>();
        body->xDamping = 0.4f;
        body->yDamping = 0.2f;
        body->zDamping = 0.8f;
    } else {
        cam.follow = nullptr;
        cam.transform().SetPosition({0, 3, -6});
        auto* aim = cam.GetStage<Composer>();
        aim->horizontalDamping = 0.35f;
        aim->verticalDamping = 0.2f;
    }
    CameraBrain& brain = MakeBrain({BlendStyle::Cut, 0.f});
    // Runs once at the old target position, so the jump meets a camera that already has a state to
    // damp from.
    engine.Step();
    target.SetPosition({8, 1, 5});
    engine.RunFrames(static_cast<int>(std::lround(seconds / frameDelta)));
    return brain.outputState();
}

TEST(CameraDampingTest, ThirtyAndOneHundredTwentyFramesPerSecondConvergeAlike) {
    for (const double seconds : {0.2, 0.5, 1.0}) { // whole frames at both rates
        SCOPED_TRACE(seconds);
        const CameraState slowMove = CatchUp(1.0 / 30.0, seconds, true);
        const CameraState fastMove = CatchUp(1.0 / 120.0, seconds, true);
        EXPECT_LT(Vector3::Distance(slowMove.position, fastMove.position), 1e-3f);
        // The resting place is the target (8, 1, 5) plus the offset (0, 3, -6). Even after 1 s the
        // z gap is 5 * 0.01^(1 / 0.8), about 0.016, so two settled cameras cannot pass as
        // agreeing.
        EXPECT_GT(Vector3::Distance(fastMove.position, Vector3(8, 4, -1)), 0.01f) << "still on its way";

        const CameraState slowTurn = CatchUp(1.0 / 30.0, seconds, false);
        const CameraState fastTurn = CatchUp(1.0 / 120.0, seconds, false);
        EXPECT_LT(Quaternion::Angle(slowTurn.rotation, fastTurn.rotation), 0.05f);
    }
    const CameraState settled = CatchUp(1.0 / 60.0, 3.0, true);
    EXPECT_LT(Vector3::Distance(settled.position, Vector3(8, 4, -1)), 1e-3f);
}

} // namespace
} // namespace engine
