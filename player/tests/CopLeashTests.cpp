// The cop cameras' soft leash: its goal rules (shared by Cam and LeashCamera), Cam's cop mode in the
// physics step, and the switcher between the base rig and the leash camera over a run of maps.

#include "engine/vcam/PositionConstraint.h"
#include "player/CamSwitcher.h"
#include "player/CopLeash.h"
#include "player/LeashCamera.h"
#include "player/tests/CamRig.h"
#include "player/tests/PlayerFixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace player_test {
namespace {

using engine::Vector3;

// A target at the origin facing +z (right +x): anchor (0, 8, 0), leash 10.
constexpr CopLeash::Target kTarget{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};

// Offsets are taken from the anchor. In the dead zone the offset keeps its direction and is
// stretched to the leash: (0.5, 0, 5) has length 5.025 and becomes (0.995, 0, 9.950). Between 10
// and 90 degrees the forward part stays and the sideways part fills up the leash: with 3 forward,
// sqrt(100 - 9) = 9.539. Behind the runner and too far away, the height difference is dropped and
// the flat direction is set to length 10.
TEST(CopLeash, TheGoalFollowsTheLeashRules) {
    struct Case {
        const char* name;
        Vector3 camera;
        std::optional<Vector3> goal; // none: the camera holds still
        // Only the climbing case replaces the default. Its offset (0, 50, 5) has a forward part of
        // 50 * 0.6 + 5 * 0.8 = 34, already longer than the leash, so nothing is left for the
        // sideways part and the goal is 34 along the runner's forward direction. The camera is
        // ahead of him, so the facing rule applies and the leash does not pull it in to 10.
        CopLeash::Target target = kTarget;
    } cases[] = {
        {"behind the runner inside the leash holds", {0, 8, -5}, std::nullopt},
        {"behind and to the side, still beyond 90 degrees, holds", {4, 8, -3}, std::nullopt},
        {"facing within the dead zone backs straight off", {0.5f, 8, 5}, Vector3{0.995f, 8, 9.950f}},
        {"on the right between 10 and 90 degrees slides on the right", {4, 8, 3}, Vector3{9.539f, 8, 3}},
        {"on the left slides on the left", {-4, 8, 3}, Vector3{-9.539f, 8, 3}},
        {"beyond the leash comes in at the anchor's height", {0, 20, -12}, Vector3{0, 8, -10}},
        {"beyond the leash on a diagonal", {-9, 3, -9}, Vector3{-7.071f, 8, -7.071f}},
        {"far above a climbing runner: no sideways part, straight ahead",
         {0, 58, 5},
         Vector3{0, 8 + 0.6f * 34.f, 0.8f * 34.f},
         CopLeash::Target{{0, 0, 0}, {0, 0.6f, 0.8f}, {1, 0, 0}}},
    };
    // The fallback setting matters only for a camera exactly on the anchor. None of the cases is
    // there, so both settings must give the same goals.
    for (const bool fallBack : {true, false}) {
        CopLeash leash;
        leash.fallBackBehindTarget = fallBack;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (fallBack ? " (Cam)" : " (LeashCamera)"));
            Vector3 goal;
            const bool moves = leash.Goal(c.target, c.camera, goal);
            ASSERT_EQ(moves, c.goal.has_value());
            if (moves) {
                EXPECT_TRUE(Vector3::Approximately(goal, *c.goal, 0.02f)) << goal;
            }
        }
    }
}

// With the camera on the anchor the offset is zero and has no angle to judge. The setting decides:
// either it counts as behind and holds, or a goal is returned that equals the anchor.
TEST(CopLeash, OnTheAnchorCamHoldsBehindTheRunnerWhileTheLeashCameraStaysThere) {
    CopLeash leash;
    Vector3 goal;
    leash.fallBackBehindTarget = true;
    EXPECT_FALSE(leash.Goal(kTarget, {0, 8, 0}, goal)) << "taken as behind the runner";
    leash.fallBackBehindTarget = false;
    ASSERT_TRUE(leash.Goal(kTarget, {0, 8, 0}, goal));
    EXPECT_TRUE(Vector3::Approximately(goal, {0, 8, 0}, 1e-4f)) << "no direction: the anchor itself";
}

TEST(CopLeash, AStepSmoothsTowardTheGoalAndClosesItWithinAFewCatchTimes) {
    CopLeash leash;
    Vector3 camera{0, 20, -30}, velocity;
    // The start is about 23 from the goal and must still be more than 10 away after one step.
    // Velocity is carried from call to call, so the same variable has to go into each step; the
    // 100 steps after this one cover 2 s.
    camera = leash.Step(kTarget, camera, velocity, 0.02f);
    EXPECT_GT(Vector3::Distance(camera, {0, 8, -10}), 10.f) << "no jump";
    for (int i = 0; i < 100; ++i)
        camera = leash.Step(kTarget, camera, velocity, 0.02f);
    EXPECT_TRUE(Vector3::Approximately(camera, {0, 8, -10}, 0.05f)) << camera;
}

// Cam on a cop map, and the switcher, in the game scene of the player tests with a full camera rig.
class CopCameraTest : public PlayerTest {
protected:
    void StartWithRig(bool isCop) {
        TestMap layout;
        layout.isCop = isCop;
        StartOn(layout);
        // The fixture's camera is removed at once, so it is gone before CamRig brings its own. The
        // cam pointer is then turned to the new one, and Reset gives it the map's offset before
        // Follow attaches it to the player.
        engine::DestroyImmediate(&cam->gameObject());
        rig = std::make_unique<CamRig>();
        cam = rig->cam;
        Step();
        cam->Reset(game->map()->GetCameraOffset());
        cam->Follow(&player->transform());
    }
    // The rig stores the camera as an offset from the character, so the world position is the sum
    // of the two. It can be read without waiting for a frame to update the view.
    Vector3 CamPosition() const { return character->transform().position() + rig->body().followOffset; }

    std::unique_ptr<CamRig> rig;
};

TEST_F(CopCameraTest, AFollowOnACopMapPlacesTheCameraAboveAndBehindAtOnceAndHoldsIt) {
    StartWithRig(true);
    ASSERT_TRUE(cam->isCopMode());
    const Vector3 behind =
        character->transform().position() + Vector3{0, 8, 0} - character->transform().forward() * 10.f;
    EXPECT_TRUE(Vector3::Approximately(CamPosition(), behind, 1e-3f)) << CamPosition();
    // The camera was placed straight behind at the leash's full length, where the rules give no
    // goal, so the physics steps must not move it.
    FixedSteps(20);
    EXPECT_TRUE(Vector3::Approximately(CamPosition(), behind, 1e-3f)) << "held while the runner stands";
    Step();
    EXPECT_TRUE(Vector3::Approximately(rig->view().position(), behind, 1e-2f)) << rig->view().position();
}

TEST_F(CopCameraTest, TheLeashMovesInThePhysicsStepAndModeSwitchesAreIdempotent) {
    StartWithRig(true);
    const Vector3 start = CamPosition(), offset = rig->body().followOffset;
    // The runner jumps 25 m on: the leash pulls the camera after him, physics step by physics step.
    character->transform().SetPosition(character->transform().position() + Vector3{0, 0, 25});
    // The address of this local identifies the request and has to be passed to the release too. At
    // scale 0 frames go by without a physics step, so an unchanged offset shows that the leash
    // does not run per frame.
    int pause = 0;
    engine::Time::RequestTimeScale(&pause, 0.f);
    Step(5);
    EXPECT_TRUE(Vector3::Approximately(rig->body().followOffset, offset, 1e-5f))
        << "no physics step, no leash step";
    engine::Time::ReleaseTimeScale(&pause);
    FixedSteps(5);
    EXPECT_GT(CamPosition().z, start.z + 1.f);
    FixedSteps(100);
    const Vector3 settled = character->transform().position() + Vector3{0, 8, -10};
    EXPECT_TRUE(Vector3::Approximately(CamPosition(), settled, 0.1f)) << CamPosition();

    cam->SetCameraMode(true);
    EXPECT_TRUE(Vector3::Approximately(CamPosition(), settled, 0.1f)) << "cop to cop changes nothing";
    cam->SetCameraMode(false);
    EXPECT_FALSE(cam->isCopMode());
    const Vector3 classic = rig->body().followOffset;
    EXPECT_TRUE(
        Vector3::Approximately(classic, cam->GetCivilianCameraOffset(game->map()->GetCameraOffset()), 1e-4f));
    // A hand-set offset makes a repeated switch visible: if setting the same mode applied its
    // offset again, (1, 2, 3) would be replaced by the classic one.
    cam->SetFollowOffset({1, 2, 3}, 0.f);
    cam->SetCameraMode(false);
    EXPECT_TRUE(Vector3::Approximately(rig->body().followOffset, {1, 2, 3}, 1e-4f))
        << "classic to classic too";
}

TEST_F(CopCameraTest, TheFinishFreezeStopsTheLeash) {
    StartWithRig(true);
    FixedSteps(2);
    Step();
    // Read from the view and not from CamPosition(), which adds the character's position and would
    // move with the jump below. The Step before it brings the view up to date.
    const Vector3 held = rig->view().position();
    cam->BeginFinishJumpFollow(&character->transform());
    character->transform().SetPosition(character->transform().position() + Vector3{0, 0, 25});
    FixedSteps(30);
    Step();
    EXPECT_TRUE(Vector3::Approximately(rig->view().position(), held, 1e-2f)) << rig->view().position();
}

// The switcher over a run of maps: which of the base Cam, its constraint and the leash camera are on.
TEST_F(CopCameraTest, TheSwitcherTurnsTheLeashCameraOnForCopMapsOnly) {
    StartOn();
    engine::GameObject* rigGo = engine::GameObject::Create("Rig");
    // The object stays inactive until the switcher's fields are filled in, so that it does not
    // start up with its cameras unset.
    rigGo->SetActive(false);
    auto* constraint = rigGo->AddComponent<engine::PositionConstraint>();
    auto* leash = engine::GameObject::Create("LeashCamera")->AddComponent<LeashCamera>();
    leash->target = &character->transform();
    leash->SetEnabled(false);
    auto* switcher = rigGo->AddComponent<CamSwitcher>();
    switcher->_baseCam = cam;
    switcher->_copCam = leash;
    switcher->_positionConstraint = constraint;
    rigGo->SetActive(true);
    cam->SetEnabled(true);
    Step();

    // The rows go to a cop map, back again, and then to a second rioter map in a row, where
    // nothing may flip.
    struct Row {
        bool cop;
        bool baseOn, leashOn;
    } rows[] = {{false, true, false}, {true, false, true}, {false, true, false}, {false, true, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.cop ? "cop map" : "rioter map");
        // The list holds just this one map, so the redirect can only build the role under test.
        resources->mapList = {MapList(MakeMap({row.cop}), row.cop)};
        game->SetState(Game::States::Playing);
        game->RedirectToChooseTeam();
        Step(2);
        EXPECT_EQ(cam->enabled(), row.baseOn);
        EXPECT_EQ(constraint->enabled(), row.baseOn);
        EXPECT_EQ(leash->enabled(), row.leashOn);
        if (row.leashOn) {
            EXPECT_TRUE(Vector3::Approximately(leash->transform().position(),
                                               character->transform().position() + Vector3{0, 8, 0} -
                                                   character->transform().forward() * 10.f,
                                               0.05f));
        }
    }
    // Still true after two rioter maps, so it does not tell the current map's role. The test below
    // finds it false when no cop map has come up.
    EXPECT_TRUE(switcher->isCop());
}

TEST_F(CopCameraTest, ASwitcherBeforeAnyCopMapTouchesNeitherCamera) {
    StartOn();
    auto* leash = engine::GameObject::Create("LeashCamera")->AddComponent<LeashCamera>();
    auto* switcher = engine::GameObject::Create("Switcher")->AddComponent<CamSwitcher>();
    switcher->_baseCam = cam;
    switcher->_copCam = leash;
    cam->SetEnabled(true);
    for (int i = 0; i < 2; ++i) {
        game->SetState(Game::States::Playing);
        game->RedirectToChooseTeam();
        Step(2);
    }
    EXPECT_TRUE(cam->enabled());
    EXPECT_TRUE(leash->enabled()) << "left as the scene set it";
    EXPECT_FALSE(switcher->isCop());
}

TEST_F(CopCameraTest, TheLeashCameraWithoutATargetStaysWhereItIs) {
    StartOn();
    auto* leash = engine::GameObject::Create("LeashCamera")->AddComponent<LeashCamera>();
    leash->transform().SetPosition({3, 4, 5});
    FixedSteps(10);
    EXPECT_TRUE(Vector3::Approximately(leash->transform().position(), {3, 4, 5}, 1e-6f));
    leash->target = &character->transform();
    leash->Init();
    // Init has placed the camera by the target. From here on even a runner 30 away, far beyond the
    // leash of 10, must not pull it along.
    leash->StopLeash();
    const Vector3 placed = leash->transform().position();
    character->transform().SetPosition(character->transform().position() + Vector3{0, 0, 30});
    FixedSteps(10);
    EXPECT_TRUE(Vector3::Approximately(leash->transform().position(), placed, 1e-6f));
}

} // namespace
} // namespace player_test
