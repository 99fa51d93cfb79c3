/*
 * Runs the player character into walls, cars and off a ledge, and checks the flags, physics state,
 * timing and speed that climbing, driving and gliding leave behind. Each test places the character
 * and starts play, then steers it step by step until the move begins, so the checks that follow
 * start from the move's first frames. From there game time is advanced by amounts chosen to fall
 * just before or after an expected change. The tests that cut a move short also wait past its
 * normal end, to show that nothing of it still takes effect.
 */
#include "PlayerFixture.h"

#include "engine/core/Time.h"
#include "level/Car.h"
#include "player/Climbable.h"

#include <gtest/gtest.h>

#include <string>

namespace player_test {
namespace {

// Gives the heading and the pan direction the same angle: yaw 0 pans along +z and yaw 90 along +x.
// The run loops call it again before each step.
void Steer(Character& c, float yaw) {
    c.Move(yaw);
    c.SetPan({std::sin(yaw * engine::Mathf::Deg2Rad), 0, std::cos(yaw * engine::Mathf::Deg2Rad)});
}

// Shares the wall and the run-up with the climbing tests and, by inheritance, with the driving and
// gliding ones.
class TraversalTest : public PlayerTest {
protected:
    // A climbable box wall across the track, its near face at z = 1.5, `height` tall.
    engine::GameObject* Wall(float height, float yaw = 0.f) {
        // The box is placed by its centre, so half the height puts its base on y = 0: a 3-unit
        // wall is centred at 1.5 and its top is at 3.
        engine::GameObject* wall = Thing("Wall", "", {0, height / 2.f, 2.5f}, {10, height, 2}, false);
        wall->transform().SetRotation(engine::Quaternion::Euler(0, yaw, 0));
        wall->AddComponent<Climbable>();
        return wall;
    }

    // Steers along `yaw` until the climb starts (at most 3 s).
    bool RunIntoWall(float yaw = 0.f) {
        // Stops on the step that starts the climb, so a caller that reads the game time next has
        // the climb's start to within a step.
        for (int i = 0; i < 180 && !climb->IsClimbing(); ++i) {
            Steer(*character, yaw);
            Step();
        }
        return climb->IsClimbing();
    }
};

// A 3-unit wall: d = 3 from the feet, 1.2 s at 2.5 units/s, "Climbing" dropped after 0.6 s.
TEST_F(TraversalTest, FullClimbRisesAtClimbSpeedAndStopsOnTheTop) {
    StartOn();
    Play();
    Wall(3.f);
    ASSERT_TRUE(RunIntoWall());
    // Must be read before time is advanced, because the 1.2 s duration below is measured from
    // here.
    const double start = GameTime();
    auto* collider = character->GetComponent<engine::Collider>();
    EXPECT_TRUE(collider->isTrigger());
    EXPECT_FALSE(body->useGravity());
    EXPECT_TRUE(obstacle->isClimbing());
    EXPECT_TRUE(animator->GetBool("Climbing"));
    EXPECT_TRUE(character->IsBusy());
    EXPECT_FLOAT_EQ(climb->topHeight(), 3.f);
    EXPECT_NEAR(Vector3::Angle(character->transform().forward(), Vector3::Forward()), 0.f, 1.f)
        << "faces the wall";
    // 0.55 s and then 0.65 s bracket the 0.6 s change. At 2.5 units/s the feet have risen about
    // 1.4 units at the first check, hence the height test against 1.
    AdvanceGameTime(0.55);
    EXPECT_TRUE(animator->GetBool("Climbing"));
    EXPECT_GT(Position().y, 1.f);
    AdvanceGameTime(0.1);
    EXPECT_FALSE(animator->GetBool("Climbing")) << "the last 1.5 units play the pull-up";
    EXPECT_TRUE(climb->IsClimbing());
    // The 3 s cap keeps a climb that never ends from hanging the run; the duration check then
    // fails instead.
    while (climb->IsClimbing() && GameTime() - start < 3.0)
        Step();
    EXPECT_NEAR(GameTime() - start, 1.2, 0.05);
    EXPECT_FALSE(collider->isTrigger());
    EXPECT_TRUE(body->useGravity());
    EXPECT_FALSE(obstacle->isClimbing());
    EXPECT_NEAR(Position().y, 3.f, 0.05f);
    EXPECT_GT(Position().z, 1.3f) << "moved a quarter unit into the wall's top";
}

// Tops within a unit above the head: a short climb from one unit below the top.
struct NearTopRow {
    float height; // wall height; the head is at 1.8
    float duration;
};

// Each row runs on a fresh scene with its own wall height.
class NearTopTest : public TraversalTest, public ::testing::WithParamInterface<NearTopRow> {};

TEST_P(NearTopTest, ShortClimbLastsByTheHeightAboveTheHead) {
    StartOn();
    Play();
    Wall(GetParam().height);
    ASSERT_TRUE(RunIntoWall());
    const double start = GameTime();
    // The feet are lifted to one unit below the top when the climb starts, for example to 1.75 on
    // the 2.75 wall. The limit of 1.85 leaves 0.1 for movement already made in that step.
    EXPECT_LT(Position().y, GetParam().height - 0.9f) << "starts a unit below the top";
    EXPECT_FALSE(animator->GetBool("Climbing"));
    while (climb->IsClimbing() && GameTime() - start < 3.0)
        Step();
    EXPECT_NEAR(GameTime() - start, GetParam().duration, 0.05);
    EXPECT_NEAR(Position().y, GetParam().height, 0.05f);
}

// The durations fit 0.2 s plus 0.8 s per unit of wall above the head. At 2.3 that is 0.5 above, so
// 0.2 + 0.4 = 0.6 s; at 2.75 it is 0.95 above, so 0.96 s. The 1-unit wall is below the head and
// keeps the bare 0.2 s.
INSTANTIATE_TEST_SUITE_P(Heights, NearTopTest,
                         ::testing::Values(NearTopRow{1.f, 0.2f}, NearTopRow{2.3f, 0.6f},
                                           NearTopRow{2.75f, 0.96f}));

// The ceiling spans y 3.4 to 3.6, which leaves 0.4 units over the wall's top for a character whose
// head is at 1.8. The run-up uses all of its 180 steps before it reports false.
TEST_F(TraversalTest, ACoveredTopIsNotClimbed) {
    StartOn();
    Play();
    Wall(3.f);
    Thing("Ceiling", "", {0, 3.5f, 2.5f}, {10, 0.2f, 2}, false);
    EXPECT_FALSE(RunIntoWall());
}

struct AngleRow {
    float yaw;
    bool climbs;
};

class ApproachTest : public TraversalTest, public ::testing::WithParamInterface<AngleRow> {};

TEST_P(ApproachTest, OnlyApproachesWithinSixtyDegreesClimb) {
    StartOn();
    Play();
    Wall(3.f);
    EXPECT_EQ(RunIntoWall(GetParam().yaw), GetParam().climbs);
}

// The rows sit ten degrees on either side of the 60 degree limit.
INSTANTIATE_TEST_SUITE_P(Angles, ApproachTest,
                         ::testing::Values(AngleRow{50.f, true}, AngleRow{70.f, false}));

struct CutRow {
    float yaw; // the wall lies at yaw 0
    bool cut;
};

class CutTest : public TraversalTest, public ::testing::WithParamInterface<CutRow> {};

TEST_P(CutTest, SteeringFartherThan160DegreesFromTheWallCutsTheClimb) {
    StartOn();
    Play();
    Wall(3.f);
    ASSERT_TRUE(RunIntoWall());
    // Puts the cut early in the 1.2 s climb, with most of the rise still to come.
    AdvanceGameTime(0.2);
    const float y = Position().y;
    // Changes the heading alone; the climb has to notice it during the next steps.
    character->Move(GetParam().yaw);
    Step(2);
    EXPECT_EQ(climb->IsClimbing(), !GetParam().cut);
    if (GetParam().cut) {
        EXPECT_FALSE(character->GetComponent<engine::Collider>()->isTrigger());
        EXPECT_TRUE(body->useGravity());
        EXPECT_FALSE(obstacle->isClimbing());
        EXPECT_FALSE(animator->GetBool("Climbing"));
        AdvanceGameTime(0.5);
        // A climb still running would have gained about 1.25 units in this half second, so staying
        // under 0.5 shows that the rise stopped.
        EXPECT_LT(Position().y, y + 0.5f) << "the height move was killed";
    }
}

INSTANTIATE_TEST_SUITE_P(Headings, CutTest, ::testing::Values(CutRow{150.f, false}, CutRow{170.f, true}));

TEST_F(TraversalTest, ALevelResetEndsTheClimb) {
    StartOn();
    Play();
    Wall(3.f);
    ASSERT_TRUE(RunIntoWall());
    character->Reset();
    EXPECT_FALSE(climb->IsClimbing());
    EXPECT_FALSE(character->GetComponent<engine::Collider>()->isTrigger());
    EXPECT_FALSE(obstacle->isClimbing());
    // Longer than the whole 1.2 s climb, so a move that survived the reset would have put the
    // character at 3 by now.
    AdvanceGameTime(1.5);
    EXPECT_LT(Position().y, 0.5f) << "the old climb's move does not land";
}

// ---- driving

class DriveTest : public TraversalTest {
protected:
    // The box reaches from the ground to 1.8 and its near face is at z = 1.5, in the path of a
    // straight run. The seat is parented before its position is set, so the offset is relative to
    // the car.
    engine::GameObject* ParkCar() {
        engine::GameObject* carGo = Thing("Car", "", {0, 0.9f, 2.f}, {3, 1.8f, 1}, true);
        car = carGo->AddComponent<Car>();
        engine::GameObject* seat = engine::GameObject::Create("playerSpot");
        seat->transform().SetParent(&carGo->transform(), false);
        seat->transform().SetLocalPosition({0, -0.9f, 0});
        car->playerSpot = &seat->transform();
        return carGo;
    }
    // Runs at the car until boarding starts.
    bool RunIntoCar() {
        // IsDriving is already true while the character is jumping aboard, so this returns at the
        // start of boarding, not at its end.
        for (int i = 0; i < 120 && !drive->IsDriving(); ++i) {
            Steer(*character, 0);
            Step();
        }
        return drive->IsDriving();
    }
    Car* car = nullptr;
};

TEST_F(DriveTest, BoardingJumpsOntoTheSeatThenDrivesWithTheCarsSpeed) {
    StartOn();
    Play();
    ParkCar();
    int driveOn = 0;
    // Counts +1 for on and -1 for off, so 1 means boarding was announced and not yet taken back.
    character->OnDriveUpdate.Add([&](bool on) { driveOn += on ? 1 : -1; });
    ASSERT_TRUE(RunIntoCar());
    EXPECT_TRUE(drive->IsBoarding());
    EXPECT_FALSE(character->enabled());
    EXPECT_TRUE(body->isKinematic());
    EXPECT_TRUE(animator->GetBool("Drive"));
    // Long enough for the jump to finish. Until then the character is disabled and its body
    // kinematic; both are handed back on landing.
    AdvanceGameTime(0.55);
    EXPECT_FALSE(drive->IsBoarding());
    EXPECT_TRUE(character->enabled());
    EXPECT_FALSE(body->isKinematic());
    EXPECT_EQ(car->transform().parent(), character->transform().GetChild(0)) << "rides under the avatar";
    // The speeds are static members of Character, so ending the drive has to put them back, as
    // checked after the wreck.
    EXPECT_FLOAT_EQ(Character::SPEED, Character::SPEED_CAR);
    EXPECT_FLOAT_EQ(Character::SPEED_ROTATION, 2.5f);
    EXPECT_EQ(driveOn, 1);
    EXPECT_TRUE(character->isDriving());

    // A hazard is survived and wrecks the car.
    engine::GameObject* hazard = Thing("Hazard", "Obstacle", {5, 1, 5}, {0.2f, 0.2f, 0.2f}, true);
    // The hazard stands off to the side and the kill check is called directly, which fixes the
    // moment of the hit.
    obstacle->CheckBeforeKill(&hazard->transform(), false);
    EXPECT_TRUE(character->isAlive());
    EXPECT_FALSE(drive->IsDriving());
    EXPECT_EQ(car->transform().parent(), game->trash()) << "the wreck stays under Trash";
    EXPECT_FLOAT_EQ(Character::SPEED, Character::SPEED_NORMAL);
    EXPECT_LT(driveOn, 1);
}

TEST_F(DriveTest, ALevelResetRemovesTheCarWithoutExplosion) {
    StartOn();
    Play();
    // A Ref turns false once its object is destroyed, which lets the test ask about the car after
    // its removal.
    engine::Ref<engine::GameObject> carGo = ParkCar();
    ASSERT_TRUE(RunIntoCar());
    AdvanceGameTime(0.6);
    character->Reset();
    Step();
    EXPECT_FALSE(carGo) << "removed";
    EXPECT_FALSE(drive->IsDriving());
}

// The car is wrecked while the character is still in the air: the body is given back at once and
// the jump's end finds nothing to drive.
TEST_F(DriveTest, ACarDestroyedMidBoardingGivesTheBodyBack) {
    StartOn();
    Play();
    ParkCar();
    ASSERT_TRUE(RunIntoCar());
    // 0.2 s falls inside the jump, which is over by 0.55 s.
    AdvanceGameTime(0.2);
    engine::GameObject* hazard = Thing("Hazard", "Obstacle", {5, 1, 5}, {0.2f, 0.2f, 0.2f}, true);
    obstacle->CheckBeforeKill(&hazard->transform(), false);
    EXPECT_TRUE(character->isAlive());
    EXPECT_FALSE(drive->IsDriving());
    EXPECT_FALSE(drive->IsBoarding());
    EXPECT_TRUE(character->enabled());
    EXPECT_FALSE(body->isKinematic());
    // Brings the total to 0.7 s, past the point where the jump would have landed.
    AdvanceGameTime(0.5);
    EXPECT_NE(car->transform().parent(), character->transform().GetChild(0));
    EXPECT_FLOAT_EQ(Character::SPEED, Character::SPEED_NORMAL) << "never drives a missing car";
    EXPECT_FLOAT_EQ(Character::SPEED_ROTATION, 25.f);
}

TEST_F(DriveTest, ACarDestroyedOutrightEndsTheBoardingWithoutDriving) {
    StartOn();
    Play();
    engine::GameObject* carGo = ParkCar();
    ASSERT_TRUE(RunIntoCar());
    // The car component goes with its object, so the checks below read the character alone and
    // leave `car` untouched.
    engine::DestroyImmediate(carGo);
    AdvanceGameTime(0.6);
    EXPECT_TRUE(character->enabled());
    EXPECT_FALSE(body->isKinematic());
    EXPECT_FLOAT_EQ(Character::SPEED, Character::SPEED_NORMAL);
}

// ---- gliding

// Off a ledge with the glider bonus, down to a lower floor 3 units below.
class GlideTest : public TraversalTest {
protected:
    // Returns on the first falling step, or after 240 fixed steps. The bonus is set before play
    // starts.
    void OffTheLedge(bool glider) {
        TestMap map;
        map.floorEnd = 0.5f;
        StartOn(map);
        engine::GameObject* lower = engine::GameObject::Create("Lower");
        // Centred at -3.5 and 1 unit thick, so its surface is at -3. It begins at z = 5 and runs
        // to 55, leaving room for a long glide.
        Box(*lower, "LowerFloor", {0, -3.5f, 30}, {40, 1, 50});
        if (glider)
            game->SetBonus(Game::Bonus::DeltaPlane);
        Play();
        for (int i = 0; i < 240 && !character->IsFalling(); ++i) {
            Steer(*character, 0);
            FixedSteps(1);
        }
    }
};

TEST_F(GlideTest, GlidesFromTheFirstFallingFrameUntilLanding) {
    OffTheLedge(true);
    ASSERT_TRUE(glider->enabled());
    ASSERT_TRUE(character->IsFalling());
    Step();
    EXPECT_TRUE(glider->IsFlying());
    EXPECT_TRUE(animator->GetBool("Flying"));
    // Gravity less the lift: about 2.3 units/s^2 down instead of 9.8.
    const float vy = body->velocity().y;
    FixedSteps(25);
    // 25 fixed steps make 0.5 s, so a glide gains about 1.15 units/s downward. Free fall would
    // gain about 4.9, far outside the 0.3 tolerance.
    EXPECT_NEAR(body->velocity().y - vy, -(9.81f - FlyingBehaviour::FLY_FORCE) * 0.5f, 0.3f);
    for (int i = 0; i < 600 && character->IsFalling(); ++i) {
        Steer(*character, 0);
        FixedSteps(1);
    }
    ASSERT_FALSE(character->IsFalling());
    Step();
    EXPECT_FALSE(glider->IsFlying()) << "landing ends the glide";
    EXPECT_FALSE(animator->GetBool("Flying"));
}

TEST_F(GlideTest, WithoutTheBonusNobodyGlidesAndDisablingEndsAGlide) {
    OffTheLedge(false);
    Step();
    EXPECT_FALSE(glider->enabled());
    EXPECT_FALSE(glider->IsFlying());
    // Enabling in mid-fall needs a step before the glide begins, while disabling must end it at
    // once, so no step follows the second call.
    glider->SetEnabled(true);
    Step();
    ASSERT_TRUE(glider->IsFlying());
    glider->SetEnabled(false);
    EXPECT_FALSE(glider->IsFlying());
    EXPECT_FALSE(animator->GetBool("Flying"));
}

} // namespace
} // namespace player_test
