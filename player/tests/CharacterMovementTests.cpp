/*
 * Drives a character through physics steps and frames and checks how input turns into speed,
 * heading, position, slopes, slides, boosts and effects. The tests first build a map with StartOn
 * and then call Play, since outside the Playing state a step ends before its movement stages.
 * Input comes from Move for the heading and SetPan for the held stick, and ReleasePan lets go.
 * FixedSteps suits the rules counted per physics step of 0.02 s, while Step and Advance run frames
 * for those that depend on time. Results are read from the character, its body, the animator, the
 * dash trail and the wind.
 */
#include "player/tests/PlayerFixture.h"

#include "engine/math/Mathf.h"

#include <cmath>

namespace player_test {
namespace {

// Wraps the angle into 0 to 360, so a heading of -90 reads as 270 and can be compared with one
// expected value.
float Yaw(const Character& c) {
    return engine::Mathf::Repeat(c.transform().eulerAngles().y, 360.f);
}

// Holds the stick toward `yaw` for this frame (what JoystickSetter does on each change).
void Steer(Character& c, float yaw) {
    // The heading comes from the yaw given to Move. The pan is the same for each yaw and only
    // marks the stick as held, which is what lets the speed build up.
    c.Move(yaw);
    c.SetPan({0, 0, 1});
}

using CharacterMovementTest = PlayerTest;

TEST_F(CharacterMovementTest, ThePhysicsStepRunsItsStagesInOrder) {
    StartOn();
    Play();
    Steer(*character, 0);
    FixedSteps(1);
    // The order is part of the contract: a stage reads what earlier ones left behind, so moving
    // one in the step has to be matched by a deliberate change here.
    const std::vector<std::string> expected = {"ground", "speed",   "slope", "camera", "slide", "position",
                                               "turn",   "dashing", "ghost", "wind",   "boost", "copWin"};
    const std::vector<std::string> actual(character->lastStepStages().begin(),
                                          character->lastStepStages().end());
    EXPECT_EQ(actual, expected);

    game->SetState(Game::States::Home);
    // A step has to run after the state change, because the list describes the last step and would
    // still hold the earlier stages.
    FixedSteps(1);
    EXPECT_TRUE(character->lastStepStages().empty()) << "outside Playing the step ends at the inactive check";
}

TEST_F(CharacterMovementTest, SpeedRampsUpWhileSteeringAndDownWithout) {
    StartOn();
    Play();
    struct Row {
        int steps;
        bool held;
        float speed;
    };
    // From rest: +0.5 per held step up to SPEED (4), then -1.5 per released step down to 0.
    const Row rows[] = {{1, true, 0.5f}, {3, true, 2.f}, {10, true, 4.f}, {1, false, 2.5f}, {2, false, 0.f}};
    for (const Row& r : rows) {
        for (int i = 0; i < r.steps; ++i) {
            if (r.held)
                Steer(*character, 0);
            else
                character->ReleasePan();
            FixedSteps(1);
        }
        EXPECT_FLOAT_EQ(character->speed(), r.speed) << r.steps << (r.held ? " held" : " released");
    }
}

TEST_F(CharacterMovementTest, TurnsAtMostTwentyFiveDegreesPerStepAndNotAtRest) {
    StartOn();
    Play();
    // A heading is set but the stick is let go, so the speed stays 0 and the turn must not start.
    character->Move(90);
    character->ReleasePan();
    FixedSteps(3);
    EXPECT_NEAR(Yaw(*character), 0.f, 0.01f) << "no turn at speed 0";

    // The last part of the turn is only 15 degrees, from 75 to 90. The repeated 90 checks that the
    // character stays on its heading and does not swing past it.
    for (float expected : {25.f, 50.f, 75.f, 90.f, 90.f}) {
        Steer(*character, 90);
        FixedSteps(1);
        EXPECT_NEAR(Yaw(*character), expected, 0.05f);
    }
}

TEST_F(CharacterMovementTest, RunsForwardAtSpeedPlusDash) {
    StartOn();
    Play();
    // Thirty steps are more than both ramps need: the speed is full after 8 steps and the dash
    // after 29. A single step measured earlier would come out shorter.
    for (int i = 0; i < 30; ++i) {
        Steer(*character, 0);
        FixedSteps(1);
    }
    // Full speed 4 with a dash of 30 x 0.035 (clamped to 1): 6 units/s, 0.12 per step.
    const float z0 = Position().z;
    Steer(*character, 0);
    FixedSteps(1);
    EXPECT_FLOAT_EQ(character->dashing(), 1.f);
    EXPECT_NEAR(Position().z - z0, (4.f + 2.f) * 0.02f, 0.01f);
    // The animator parameter is not the raw dash value: a full dash of 1 shows as 0.5.
    EXPECT_FLOAT_EQ(animator->GetFloat("Dashing"), 0.5f);
}

TEST_F(CharacterMovementTest, AJumpOfThreeHundredOnMassOneGivesSixUnitsPerSecond) {
    StartOn();
    Play();
    int jumps = 0;
    character->OnJump.Add([&] { ++jumps; });
    character->Jump();
    // The force acts through one physics step: 300 * 0.02 / 1 = 6, and gravity takes 0.196, which
    // leaves about 5.80 upward.
    FixedSteps(1);
    // One step of force 300 on mass 1: +6 units/s, less one step of gravity.
    EXPECT_NEAR(body->velocity().y, 6.f - 9.81f * 0.02f, 0.05f);
    EXPECT_EQ(jumps, 1);
}

TEST_F(CharacterMovementTest, WalkingOffALedgeJumpsOnTheSecondMissedStep) {
    TestMap map;
    map.floorEnd = 0.5f;
    StartOn(map);
    Play();
    int jumps = 0;
    character->OnJump.Add([&] { ++jumps; });
    // Stops on the step that raised the jump, so the checks below see the character right after
    // it. The limit of 40 steps ends the loop when no jump comes, and the assert then reports
    // that.
    for (int i = 0; i < 40 && jumps == 0; ++i) {
        Steer(*character, 0);
        FixedSteps(1);
    }
    ASSERT_EQ(jumps, 1);
    EXPECT_TRUE(character->IsFalling());
    EXPECT_TRUE(animator->GetBool("Falling"));
    // The ground check has a radius, so the bound allows the character's own position to be up to
    // that radius short of the edge.
    EXPECT_GT(Position().z, 0.5f - Character::GROUND_CHECK_RADIUS) << "jumped after leaving the floor";
}

// One ramp angle in degrees and whether the character should count as standing on a slope there.
struct SlopeRow {
    float angle;
    bool onSlope;
};

// Gives PlayerTest a SlopeRow parameter, so each angle runs as a separate test on a freshly built
// map.
class SlopeTest : public PlayerTest, public ::testing::WithParamInterface<SlopeRow> {};

TEST_P(SlopeTest, SlopesBetweenHalfADegreeAndFiftyDegreesTurnGravityOff) {
    const SlopeRow r = GetParam();
    TestMap map;
    map.rampAngle = r.angle;
    // Puts the character on the ramp surface with 0.02 to spare. Five units along the ramp at 30
    // degrees the height is 5 * 0.577 = 2.887, so y starts at 2.907. The height has to be worked
    // out from the angle, or the character would start inside the ramp or far above it.
    map.start = {0, 5.f * std::tan(r.angle * engine::Mathf::Deg2Rad) + 0.02f, 15};
    StartOn(map);
    Play();
    FixedSteps(1);
    EXPECT_EQ(character->IsOnSlope(), r.onSlope);
    // Gravity must be the exact opposite of the slope flag, so it also has to stay on for ramps
    // that are too flat or too steep.
    EXPECT_EQ(body->useGravity(), !r.onSlope);
}

// The angles sit close to both limits, 0.4 and 1 around the lower one and 49.9 and 50.5 around the
// upper one, so a shifted limit or a changed comparison is noticed.
INSTANTIATE_TEST_SUITE_P(Angles, SlopeTest,
                         ::testing::Values(SlopeRow{0.4f, false}, SlopeRow{1.f, true}, SlopeRow{30.f, true},
                                           SlopeRow{49.9f, true}, SlopeRow{50.5f, false},
                                           SlopeRow{60.f, false}),
                         [](const ::testing::TestParamInfo<SlopeRow>& row) {
                             // Test names may not contain a decimal point, so the angle is written
                             // in tenths: 0.4 becomes deg4 and 49.9 becomes deg499. Two angles
                             // that agree to the tenth would collide.
                             return "deg" + std::to_string(static_cast<int>(row.param.angle * 10));
                         });

TEST_F(CharacterMovementTest, RecoilSlidesSmoothlyWithoutAForwardStep) {
    StartOn();
    Play();
    const Vector3 start = Position();
    // The upward part of the direction is dropped before normalizing. Were it kept, x would
    // receive only 0.7 / sqrt(26), about 0.14, and not the full 0.7.
    character->ApplyRecoil({1, 5, 0}, 0.7f, 0.25f);
    // Six steps are 0.12 s, about half of the 0.25 s slide, so the character must be under way but
    // not there. Eight more make 0.28 s, past the end.
    FixedSteps(6);
    const float mid = Position().x - start.x;
    EXPECT_GT(mid, 0.2f);
    EXPECT_LT(mid, 0.5f);
    FixedSteps(8);
    EXPECT_NEAR(Position().x - start.x, 0.7f, 0.04f);
    EXPECT_NEAR(Position().z, start.z, 0.01f);
    EXPECT_FLOAT_EQ(character->speed(), 0.f);

    character->ApplyRecoil({0, 1, 0}, 1.f, 0.25f);
    // Neither call has a usable slide: the first has no ground direction and the second has no
    // distance. The five steps would show a movement if one had started.
    character->ApplyRecoil({1, 0, 0}, 0.f, 0.25f);
    const float x = Position().x;
    FixedSteps(5);
    EXPECT_NEAR(Position().x, x, 0.01f) << "a vertical direction or a zero distance is ignored";
}

TEST_F(CharacterMovementTest, SpeedPadBuffHoldsThenFadesLinearlyToOne) {
    StartOn();
    Play();
    // The arguments are the factor, the hold time and the fade time. After 1 s the fade of one
    // second is half done, so the buff is 2 - 0.5 = 1.5, and after 1.6 s it is over.
    character->SetSpeedBuff(2.f, 0.5f, 1.f);
    Advance(0.4);
    EXPECT_FLOAT_EQ(character->currentSpeedBuff(), 2.f);
    Advance(0.6);
    EXPECT_NEAR(character->currentSpeedBuff(), 1.5f, 0.06f) << "half way through the fade";
    Advance(0.6);
    EXPECT_FLOAT_EQ(character->currentSpeedBuff(), 1.f);
}

TEST_F(CharacterMovementTest, ASpeedPadDurationLandingExactlyOnZeroStillFades) {
    StartOn();
    Play();
    // A frame has to pass first so that DeltaTime holds the length of a real frame, which is then
    // used as the hold time.
    Step();
    // The hold time is used up by exactly one frame, so what is left is 0 and not below it. The
    // fade must start on that value too, or the buff would stay at 2.
    character->SetSpeedBuff(2.f, engine::Time::DeltaTime(), 0.1f);
    Advance(0.3);
    EXPECT_FLOAT_EQ(character->currentSpeedBuff(), 1.f);
}

TEST_F(CharacterMovementTest, BoostDecaysByTwoHundredthsPerStepDownToOne) {
    StartOn();
    Play();
    character->DecayingSpeedBoost(1.2f);
    // Read before a step has run, so the boost sets the ghost cooldown in the call itself.
    EXPECT_FLOAT_EQ(dash->coolDown, Character::GHOST_MIN_COOLDOWN);
    // Five steps take off 5 * 0.02 = 0.1, from 1.2 to 1.1. The ten after that would reach 0.9, but
    // the boost stops at 1.
    FixedSteps(5);
    EXPECT_NEAR(character->boost(), 1.1f, 1e-4f);
    FixedSteps(10);
    EXPECT_FLOAT_EQ(character->boost(), 1.f);
}

TEST_F(CharacterMovementTest, ABoostedRunEmitsTheGhostTrailAndStoppingRecallsIt) {
    StartOn();
    Play();
    // Gets the character moving first, since the trail belongs to a boosted run and not to a boost
    // at rest.
    for (int i = 0; i < 5; ++i) {
        Steer(*character, 0);
        FixedSteps(1);
    }
    character->DecayingSpeedBoost(1.2f);
    Steer(*character, 0);
    FixedSteps(1);
    EXPECT_TRUE(dash->IsEmitting());
    // The trail takes its colour from the character but has its own alpha of 0.2.
    EXPECT_NEAR(dash->color.a, 0.2f, 1e-6f);
    EXPECT_NEAR(dash->color.r, character->color.r, 1e-6f);
    character->StopMovementVfx();
    EXPECT_FALSE(dash->IsEmitting());
}

TEST_F(CharacterMovementTest, WindRisesWhileSteeringAtSpeedAndFallsAfterRelease) {
    StartOn();
    Play();
    for (int i = 0; i < 20; ++i) {
        Steer(*character, 0);
        Step();
    }
    // The stick is not released during these 3 s, which gives the wind rate time to climb to its
    // maximum.
    Advance(3.0);
    Steer(*character, 0);
    Step();
    EXPECT_NEAR(wind->rateOverTime, Character::WIND_MAX_RATE, 1.f);
    character->ReleasePan();
    Step(2);
    EXPECT_LT(wind->rateOverTime, Character::WIND_MAX_RATE) << "the release fades the wind";
    // After two frames the rate must be lower but still well above 0, which tells a fade from a
    // sudden cut.
    EXPECT_GT(wind->rateOverTime, 14.f);
    // At 1.5 per physics step, full speed is gone after three steps, or 0.06 s. This wait
    // therefore reaches rest, where the rate drops to 0 and the movement effects are blocked.
    Advance(0.2);
    EXPECT_FLOAT_EQ(wind->rateOverTime, 0.f) << "at rest the movement effects stop";
    EXPECT_TRUE(character->movementVfxBlocked());
}

TEST_F(CharacterMovementTest, AFinishJumpStopsEverything) {
    StartOn();
    Play();
    // Five held steps bring the speed to 2.5, so the zeros checked below are the work of the call
    // and not of a character that was standing still.
    for (int i = 0; i < 5; ++i) {
        Steer(*character, 0);
        FixedSteps(1);
    }
    // No step follows before the checks, so speed, stick and animator flags have to change inside
    // the call.
    character->PrepareForFinishJump();
    EXPECT_FLOAT_EQ(character->speed(), 0.f);
    EXPECT_FALSE(character->IsJoystick());
    EXPECT_TRUE(character->IsFalling());
    EXPECT_FALSE(animator->GetBool("Moving"));
    EXPECT_TRUE(animator->GetBool("FinishJump"));
    const Vector3 p = Position();
    FixedSteps(3);
    EXPECT_NEAR(Position().z, p.z, 0.01f) << "a finishing character does not move itself";
    // The falling flag stays set through the finish jump until this call clears it.
    character->CompleteFinishJump();
    EXPECT_FALSE(character->IsFalling());
}

} // namespace
} // namespace player_test

namespace player_test {
namespace {

using CharacterSlideTest = PlayerTest;

// The start lies on a 30 degree ramp that rises toward +z, at a height of 15 * 0.577 + 0.02 =
// 8.68. The start yaw of 180 already faces downhill, so no steps are spent turning before the
// slide.
TEST_F(CharacterSlideTest, RunningDownASlopeFastEnoughSlides) {
    TestMap map;
    map.rampAngle = 30.f;
    map.start = {0, 15.f * std::tan(30.f * engine::Mathf::Deg2Rad) + 0.02f, 25};
    map.startYaw = 180.f;
    StartOn(map);
    Play();
    std::vector<bool> slides;
    character->OnSlideUpdate.Add([&](bool sliding) { slides.push_back(sliding); });
    // Downhill with speed 0.5 then 1.0 .. : sliding needs an effective speed of half of SPEED (2).
    for (int i = 0; i < 6; ++i) {
        // Steer is not used here because its pan is fixed at (0, 0, 1), while this run holds the
        // stick toward -z.
        character->Move(180);
        character->SetPan({0, 0, -1});
        FixedSteps(1);
    }
    // An assert, since the next lines index the list and must not run if it is empty.
    ASSERT_EQ(slides.size(), 6u) << "the slide flag is raised every active step";
    EXPECT_FALSE(slides[0]);
    EXPECT_TRUE(slides.back());
    EXPECT_TRUE(character->IsOnSlope());
    EXPECT_TRUE(character->isSliding());
    EXPECT_TRUE(animator->GetBool("Sliding"));
    EXPECT_GT(animator->GetFloat("SlideBlend"), 0.f);
    EXPECT_LT(animator->GetFloat("SlideBlend"), 1.f) << "damped toward 1";
    Step();
    // The slide may still be blending in after one frame. In that case the state being entered is
    // the one to look at, as the current state is still the one being left.
    const auto info = animator->IsInTransition(0) ? animator->GetNextAnimatorStateInfo(0)
                                                  : animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("PrepareSliding") || info.IsName("Sliding")) << info.name;

    // Turning uphill ends the slide.
    for (int i = 0; i < 10; ++i) {
        character->Move(0);
        character->SetPan({0, 0, 1});
        FixedSteps(1);
    }
    EXPECT_FALSE(character->isSliding());
    EXPECT_FALSE(animator->GetBool("Sliding"));
}

} // namespace
} // namespace player_test
