// The follow camera in the game scene: the running character's speed opens the lens with the
// shipped settings, and the next level build ends a death look.

#include "engine/assets/Resources.h"
#include "engine/core/Time.h"
#include "engine/render/ColorGrading.h"
#include "player/tests/CamRig.h"
#include "player/tests/PlayerFixture.h"

#include <gtest/gtest.h>

namespace player_test {
namespace {

using engine::Vector3;

class CamGameTest : public PlayerTest {
protected:
    void StartWithRig() {
        StartOn();
        engine::DestroyImmediate(&cam->gameObject());
        rig = std::make_unique<CamRig>(
            engine::Resources::Load<CameraSpeedFeedbackSettings>("Camera/CameraSpeedFeedbackSettings"));
        cam = rig->cam;
        Step();
        // The shipped maps' offset, applied as the level build does.
        game->map()->centeredCameraOffset = {0, 6, -9};
        cam->Reset(game->map()->GetCameraOffset());
        cam->Follow(&player->transform());
        Step();
    }
    std::unique_ptr<CamRig> rig;
};

TEST_F(CamGameTest, TheRunningCharactersSpeedOpensTheLensAndStoppingClosesIt) {
    StartWithRig();
    Play();
    EXPECT_NEAR(rig->output->fieldOfView, 70.f, 0.05f) << "the character's base lens at rest";
    for (int i = 0; i < 100; ++i) {
        character->Move(0);
        character->SetPan({0, 0, 1});
        FixedSteps(1);
    }
    // Speed 4 plus a full dash of 2 against the normal speed 4, straight away from the camera: the
    // normal-speed lens of 90 and a sliver of overspeed (2 / 44 of the way to 12 times).
    EXPECT_NEAR(rig->output->fieldOfView, 90.f + 20.f * 2.f / 44.f, 0.3f);
    const Vector3 behind =
        Position() + cam->GetCivilianCameraOffset({0, 6, -9}) + cam->GetSpeedFeedbackOffset();
    EXPECT_LT(Vector3::Distance(rig->view().position(), behind), 0.3f) << rig->view().position();
    EXPECT_NEAR(rig->PitchAbove(Position()), 10.f, 1.f);

    character->SetPan({0, 0, 0});
    character->ReleasePan();
    FixedSteps(150);
    EXPECT_NEAR(rig->output->fieldOfView, 70.f, 0.5f);
}

TEST_F(CamGameTest, TheNextLevelBuildEndsTheDeathLooksSlowMotion) {
    StartWithRig();
    Play();
    cam->Wasted();
    Advance(3.0);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.5f) << "it lasts until the level is built again";
    EXPECT_FLOAT_EQ(cam->colorGrading()->saturation, -100.f);
    game->RedirectToChooseTeam();
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f);
    EXPECT_FLOAT_EQ(cam->colorGrading()->saturation, 25.f);
    EXPECT_FALSE(cam->isFinishJumpFollow());
}

} // namespace
} // namespace player_test
