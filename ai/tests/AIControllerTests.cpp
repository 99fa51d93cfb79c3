/*
 * Runs racers on simple platforms and checks their state machine: waiting, navigation, physics
 * flight and climbing, along with pauses, speed buffs, contacts and tournament protection. A test
 * usually lays the platforms, builds the mesh and route, spawns a racer and then lets frames pass.
 * Expected times follow from a simulation of 60 frames a second. The two suite names are aliases
 * of one fixture, so they group the tests without changing the set-up.
 */
#include "ai/tests/RacerWorld.h"

#include "engine/core/Time.h"
#include "engine/render/RenderSettings.h"

#include <cmath>
#include <vector>

namespace Karvex::racer_test {
namespace {

using States = RacerWorldTest;

TEST_F(States, NavigationTicksAtMostOncePerIntervalOfTheQualityLevel) {
    Platform(-5, 50);
    Build();
    struct Row {
        int level;
        float interval;
        int ticksPerSecond;
    } rows[] = {{0, 0.04f, 20}, {1, 0.02f, 30}, {2, 0.f, 60}};
    // A tick waits for the first frame at or past the interval. Frames last about 0.0167 s, so
    // 0.02 s takes two frames (30 ticks a second), 0.04 s takes three (20), and 0 ticks on every
    // frame (60). The overshoot is not carried over; otherwise 0.04 s would give 25.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        // Set before the spawn, so that the racer starts with the interval of this level.
        engine::RenderSettings::SetQualityLevel(row.level);
        AIController* racer = Spawn({0, 0, 1});
        EXPECT_FLOAT_EQ(racer->navigationUpdateInterval(), row.interval);
        racer->SetStateNavigation();
        const int before = racer->navigationTicks();
        Step(60);
        // The tolerance of one allows for where the first tick falls within the second.
        EXPECT_NEAR(racer->navigationTicks() - before, row.ticksPerSecond, 1);
        engine::DestroyImmediate(&racer->gameObject());
    }
}

TEST_F(States, WaitsThenWalksTheRouteAndStandsAtItsEnd) {
    Platform(-5, 50);
    Build(30.f);
    AIController* racer = Spawn({0, 0, 1});
    Step();
    EXPECT_EQ(racer->CurrentState, "WaitStateUpdate");
    EXPECT_FALSE(AnimatorOf(*racer)->GetBool("Moving"));
    // While waiting, the body is kinematic, so gravity and collisions do not push the racer about.
    EXPECT_TRUE(BodyOf(*racer)->isKinematic());

    racer->SetStateNavigation();
    Step(30);
    EXPECT_EQ(racer->CurrentState, "NavigationStateUpdate");
    EXPECT_TRUE(AnimatorOf(*racer)->GetBool("Moving"));
    EXPECT_TRUE(AgentOf(*racer)->isActiveAndEnabled());
    EXPECT_GT(racer->transform().position().z, 2.f);
    EXPECT_GT(racer->transform().forward().z, 0.9f) << "turned toward its steering target";

    // The wait state is also the starting state, so this works as an end condition only because
    // navigation was confirmed above.
    ASSERT_TRUE(RunUntil([&] { return racer->CurrentState == "WaitStateUpdate"; }, 15));
    EXPECT_TRUE(racer->destination().IsEnd);
    EXPECT_NEAR(racer->transform().position().z, 30.f, 1.5f);
    EXPECT_FALSE(AnimatorOf(*racer)->GetBool("Moving"));
    // Stopping 1.5 m short on a route of about 30 m leaves 0.05 of the progress open, just inside
    // the tolerance.
    EXPECT_NEAR(racer->GetRaceProgress(), 1.f, 0.06f);
}

TEST_F(States, ForcedJumpLeavesTheGroundAndLandingReturnsToNavigation) {
    Platform(-5, 50);
    Build();
    AIController* racer = Spawn({0, 0, 1});
    racer->SetStateNavigation();
    Step(10);
    // A pad force of 5 times 100, the impulse that RacerRules::ForcedJumpImpulse describes. The
    // direction is sideways to the route, so the turn can be seen.
    racer->ForcedJump(5.f * 100.f, {1, 0, 0});
    EXPECT_TRUE(racer->isUsingPhysics());
    EXPECT_FALSE(racer->IsGrounded());
    EXPECT_EQ(racer->CurrentState, "PhysicStateUpdate");
    // In flight the body moves the racer and the agent is off; with both active, each would write
    // its own position.
    EXPECT_FALSE(BodyOf(*racer)->isKinematic());
    EXPECT_FALSE(AgentOf(*racer)->enabled());
    EXPECT_GT(racer->transform().forward().x, 0.99f) << "faces the pad's direction";
    EXPECT_TRUE(AnimatorOf(*racer)->GetBool("Falling"));
    Step();
    // An impulse of 500 on a mass of 55 gives about 9.09 m/s upward. The tolerance leaves room for
    // the gravity of one frame, roughly 0.16 m/s.
    EXPECT_NEAR(BodyOf(*racer)->velocity().y, 500.f / 55.f, 0.5f);

    // Rising at about 9.09 m/s and falling back under normal gravity takes some 1.9 s, so 4 s is
    // ample.
    const bool landed = RunUntil([&] { return racer->CurrentState == "NavigationStateUpdate"; }, 4);
    const Vector3 p = racer->transform().position();
    ASSERT_TRUE(landed) << p.x << " " << p.y << " " << p.z << " v " << BodyOf(*racer)->velocity().y;
    EXPECT_TRUE(racer->IsGrounded());
    EXPECT_FALSE(AnimatorOf(*racer)->GetBool("Falling"));
    EXPECT_TRUE(BodyOf(*racer)->isKinematic());
    EXPECT_LT(racer->transform().position().y, 0.4f) << "the landing probe reaches just below the feet";
    // Landing may be noticed slightly above the floor; a few frames let the agent settle the racer
    // onto the mesh.
    Step(3);
    EXPECT_NEAR(racer->transform().position().y, 0.f, 0.1f) << "the agent holds it on the mesh";
}

TEST_F(States, StuckInTheAirForHalfASecondWarpsOntoTheMeshOnlyWhenItIsClose) {
    Platform(-5, 50);
    Build();
    struct Row {
        const char* what;
        float height;
        Vector3 velocity;
        bool recovers;
    } rows[] = {
        {"still, close above the mesh", 0.5f, {0, 0, 0}, true},
        {"still, too high", 1.2f, {0, 0, 0}, false},
        {"moving", 0.5f, {0.5f, 0, 0}, false},
    };
    // Each failing row breaks one condition: the second is still but too far above the mesh, the
    // third is close enough but moving.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        AIController* racer = Spawn({0, row.height, 5});
        racer->SetStatePhysics();
        ASSERT_TRUE(racer->isUsingPhysics());
        engine::Rigidbody* body = BodyOf(*racer);
        // Without gravity the racer keeps its height, so it neither lands nor gains speed by
        // falling.
        body->SetUseGravity(false);
        body->SetVelocity(row.velocity);
        // 20 frames are about 0.33 s, short of the half second; the 25 below bring the total to
        // 0.75 s, past it.
        Step(20);
        EXPECT_TRUE(racer->isUsingPhysics()) << "not before 0.5 s";
        // Set again so that any speed lost on the way cannot turn the moving row into a still one.
        body->SetVelocity(row.velocity);
        Step(25);
        EXPECT_EQ(!racer->isUsingPhysics(), row.recovers);
        if (row.recovers) {
            EXPECT_EQ(racer->CurrentState, "NavigationStateUpdate");
            EXPECT_NEAR(racer->transform().position().y, 0.f, 0.1f);
            EXPECT_TRUE(log().Contains(engine::LogLevel::Info, "back on the mesh"));
        }
        engine::DestroyImmediate(&racer->gameObject());
    }
}

TEST_F(States, EdgeJumpCrossesAGapTheMeshDoesNotSpan) {
    Platform(-5, 10);
    // Leaves a gap of 2.5 m, from z = 10 to 12.5, with the end of the route on the far side.
    Platform(12.5f, 50);
    Build(40.f);
    AIController* racer = Spawn({0, 0, 3});
    racer->SetStateNavigation();
    bool prepared = false, airborne = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Both flags latch, because the jump target and the flight may be over by the time the
            // racer has landed.
            prepared = prepared || racer->hasEdgeJumpTarget();
            airborne = airborne || racer->isUsingPhysics();
            // Navigation is also the state before the jump, so the flight must have been seen and
            // the far edge passed for this to count as a landing.
            return airborne && racer->CurrentState == "NavigationStateUpdate" &&
                   racer->transform().position().z > 12.5f;
        },
        10));
    EXPECT_TRUE(prepared);
    Step(3);
    EXPECT_NEAR(racer->transform().position().y, 0.f, 0.1f) << "landed on the far platform";
    ASSERT_TRUE(RunUntil([&] { return racer->CurrentState == "WaitStateUpdate"; }, 10));
    EXPECT_NEAR(racer->transform().position().z, 40.f, 1.5f);
}

TEST_F(States, ClimbCheckNeedsAFacedWallATopAndHeadroom) {
    Platform(-5, 50);
    struct Row {
        const char* what;
        float yaw;
        bool ceiling;
        bool accepted;
    } rows[] = {
        {"a wall ahead", 0.f, false, true},
        {"approached at 86 degrees", 86.f, false, false},
        {"a low ceiling over the top", 0.f, true, false},
    };
    // The wall spans y from 0 to 2 and z from 6 to 7, so the racer at z = 5.5 stands half a metre
    // from its face, and the expected top is 2.
    engine::GameObject* wall = Block({0, 1, 6.5f}, {4, 2, 1}, "Wall");
    // 1 m over the top: too low to stand under, too high to count as one wall with it.
    engine::GameObject* ceiling = Block({0, 3.1f, 6.5f}, {4, 0.2f, 1}, "Ceiling");
    Build();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The ceiling exists from the start and is switched per row, so the mesh is built once and
        // the rows differ only in what the check meets.
        ceiling->SetActive(row.ceiling);
        AIController* racer = Spawn({0, 0, 5.5f});
        // At 0 degrees the racer faces the wall along z; at 86 it looks almost along the face,
        // though its distance is unchanged.
        racer->transform().SetRotation(engine::Quaternion::Euler(0, row.yaw, 0));
        Step();
        EXPECT_EQ(racer->CheckClimb(wall->GetComponent<engine::BoxCollider>()), row.accepted);
        if (row.accepted) {
            EXPECT_NEAR(racer->climbTop().y, 2.f, 0.05f);
        }
        engine::DestroyImmediate(&racer->gameObject());
    }
}

TEST_F(States, ClimbRisesToTheTopAndNavigates075SecondsLater) {
    Platform(-5, 50);
    // The top is at 1.5 and the near face at z = 6, which is 0.6 m ahead of the racer. The depth
    // of 4 m leaves room to stand and navigate on it.
    engine::GameObject* wall = Block({0, 0.75f, 8}, {8, 1.5f, 4}, "Wall");
    Build();
    AIController* racer = Spawn({0, 0, 5.4f});
    Step();
    // Comes before the climb state because the check is what finds the top that the climb heads
    // for.
    ASSERT_TRUE(racer->CheckClimb(wall->GetComponent<engine::BoxCollider>()));
    racer->SetStateClimb();
    EXPECT_EQ(racer->CurrentState, "ClimbStateUpdate");
    EXPECT_TRUE(AnimatorOf(*racer)->GetBool("Climbing"));
    ASSERT_TRUE(RunUntil([&] { return racer->hasReachTop(); }, 3));
    EXPECT_FALSE(AnimatorOf(*racer)->GetBool("Climbing"));
    // Reaching the top ends the climbing animation but not the climb itself: the racer still has
    // to ease onto the surface.
    EXPECT_TRUE(racer->isClimbing());
    // 0.5 s is short of the 0.75 s delay, and the further 0.35 s makes 0.85 s, just past it.
    Advance(0.5);
    EXPECT_EQ(racer->CurrentState, "ClimbStateUpdate") << "still easing onto the top";
    Advance(0.35);
    EXPECT_FALSE(racer->isClimbing());
    EXPECT_EQ(racer->CurrentState, "NavigationStateUpdate");
    EXPECT_NEAR(racer->transform().position().y, 1.5f, 0.2f) << "on the top";
}

TEST_F(States, ContactsAreReadByTheTagOfWhatTheRacerTouches) {
    Platform(-5, 50);
    Build();
    struct Row {
        const char* tag;
        bool diesOrEnds;
    } rows[] = {{"Obstacle", true}, {"FinishLine", true}, {"ObstacleFall", true}, {"Untagged", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tag);
        engine::GameObject* zone = engine::GameObject::Create("Zone");
        zone->transform().SetPosition({0, 1, 6});
        zone->SetTag(row.tag);
        auto* box = zone->AddComponent<engine::BoxCollider>();
        // Wider than the racer's path and 2 m high, the zone covers z from 5.5 to 6.5, so a racer
        // running from z = 1 has to touch it.
        box->SetSize({10, 2, 1});
        box->SetIsTrigger(true);
        AIController* racer = Spawn({0, 0, 1});
        racer->SetStateNavigation();
        Advance(2);
        Unit* unit = racer->GetComponent<Unit>();
        EXPECT_EQ(!racer->isActive(), row.diesOrEnds);
        if (std::string(row.tag) == "FinishLine") {
            EXPECT_TRUE(unit->isDone);
            EXPECT_TRUE(unit->isAlive());
            EXPECT_TRUE(log().Contains(engine::LogLevel::Info, "finished, progress 1"));
            // Moved back to the start on purpose: a progress still worked out from the position
            // would drop to about 0.
            racer->transform().SetPosition({0, 0, 0});
            EXPECT_FLOAT_EQ(racer->GetRaceProgress(), 1.f) << "wherever it stands afterwards";
        } else if (row.diesOrEnds) {
            EXPECT_FALSE(unit->isAlive());
            EXPECT_LT(racer->GetRaceProgress(), 0.3f);
        } else {
            // Past the zone's far side at 6.5, so the racer did enter it and the tag had no
            // effect.
            EXPECT_GT(racer->transform().position().z, 7.f) << "ran through";
        }
        if (row.diesOrEnds) {
            EXPECT_EQ(racer->CurrentState, "WaitStateUpdate");
            // An attempt to restart: an inactive racer must refuse the state change and keep
            // waiting.
            racer->SetStateNavigation();
            EXPECT_EQ(racer->CurrentState, "WaitStateUpdate") << "no state once inactive";
        }
        engine::DestroyImmediate(&racer->gameObject());
        engine::DestroyImmediate(zone);
    }
    // Without a map there is no respawn point: the pit kills the racer, with a warning.
    EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, "pit on a map without respawn points"));
}

TEST_F(States, RedLightPauseStopsTheRacerAndReArmsFromTheAddedTime) {
    Platform(-5, 50);
    Build();
    AIController* racer = Spawn({0, 0, 1});
    racer->SetStateNavigation();
    std::vector<AIController*> paused;
    racer->onPause.Add([&](AIController* r) { paused.push_back(r); });
    // Arms the pause schedule by hand. The 2 s in timeToAddPause should move into timeToPause when
    // the pause starts, leaving 0 behind.
    racer->canChangeState = true;
    racer->timeToAddPause = 2.f;
    racer->Pause(true);
    EXPECT_TRUE(racer->isPaused);
    EXPECT_EQ(paused, std::vector<AIController*>{racer});
    EXPECT_FLOAT_EQ(AgentOf(*racer)->speed(), 0.f);
    EXPECT_FLOAT_EQ(AnimatorOf(*racer)->speed(), 0.f);
    EXPECT_FLOAT_EQ(racer->timeToPause, 2.f) << "re-armed";
    EXPECT_FLOAT_EQ(racer->timeToAddPause, 0.f);
    EXPECT_TRUE(racer->canChangeState);

    racer->Pause(false);
    EXPECT_FALSE(racer->isPaused);
    // The callback fires on resuming as well as on pausing, so a listener has to read isPaused to
    // tell them apart.
    EXPECT_EQ(paused.size(), 2u);
    EXPECT_FLOAT_EQ(AgentOf(*racer)->speed(), racer->GetConfiguredSpeed());
    EXPECT_FLOAT_EQ(AnimatorOf(*racer)->speed(), 1.f);
    // The first pause used up the added time, so resuming finds 0 and switches the schedule off.
    EXPECT_FALSE(racer->canChangeState) << "nothing added: the schedule stops";
}

TEST_F(States, SpeedBuffFadesEvenWhenItsDurationLandsExactlyOnZero) {
    Platform(-5, 80);
    Build(70.f);
    AIController* racer = Spawn({0, 0, 1});
    racer->SetStateNavigation();
    Step();
    // Read after a step so that it holds a real frame length. As the buff's duration, it makes one
    // subtraction give exactly 0, the boundary between still buffed and already fading.
    const float frame = engine::Time::DeltaTime();
    racer->SetSpeedBuff(2.f, frame, 0.5f);
    EXPECT_FLOAT_EQ(AgentOf(*racer)->speed(), 12.f);
    Step();
    EXPECT_TRUE(racer->speedBoost().isSlowing) << "the remaining time reached exactly 0";
    // Halfway through the 0.5 s fade, so the speed must lie strictly between the boosted and the
    // configured one.
    Advance(0.25);
    EXPECT_GT(AgentOf(*racer)->speed(), racer->GetConfiguredSpeed());
    EXPECT_LT(AgentOf(*racer)->speed(), 12.f);
    // Brings the fade to 0.65 s, past its end, where the configured speed must be back exactly.
    Advance(0.4);
    EXPECT_FALSE(racer->speedBoost().isSpeedBuffed);
    EXPECT_FLOAT_EQ(AgentOf(*racer)->speed(), racer->GetConfiguredSpeed());
}

using Protection = RacerWorldTest;

TEST_F(Protection, TheFirstPoliceHitBreaksItAndALockSwallowsTheNextOnes) {
    Platform(-5, 50);
    Build();
    AIController* racer = Spawn({0, 0, 1});
    AICharacter* looks = racer->GetAICharacter();
    ASSERT_NE(looks, nullptr);
    Step();
    engine::GameObject* cop = engine::GameObject::Create("Cop");
    cop->AddComponent<Unit>()->type = Unit::UnitTypes::Cop;
    engine::GameObject* weapon = engine::GameObject::Create("Weapon");
    // The weapon carries no unit of its own, so the police check has to find the cop through its
    // parent.
    weapon->transform().SetParent(&cop->transform());
    // This name hides the fixture's log() for the rest of the test.
    engine::GameObject* log = engine::GameObject::Create("Log");

    // A chance of 1 makes the outcome certain, so the second argument, whether a tournament is
    // running, alone decides here.
    racer->ConfigureTournamentProtection(1.f, false);
    EXPECT_FALSE(racer->HasTournamentProtection()) << "only in a running tournament";
    racer->ConfigureTournamentProtection(1.f, true);
    EXPECT_TRUE(racer->HasTournamentProtection());
    EXPECT_TRUE(looks->protectionVisualActive());
    EXPECT_TRUE(looks->_tournamentProtectionHelmet->activeSelf());

    EXPECT_FALSE(racer->TryAbsorbTournamentPoliceHit(log, nullptr, true)) << "not police";
    EXPECT_TRUE(racer->HasTournamentProtection()) << "a non-police hit never uses it";
    // Same weapon as in the successful hit below, so only the missing tournament can be the reason
    // for refusal.
    EXPECT_FALSE(racer->TryAbsorbTournamentPoliceHit(weapon, nullptr, false)) << "no tournament";

    EXPECT_TRUE(racer->TryAbsorbTournamentPoliceHit(weapon, nullptr, true)) << "the weapon's unit is a cop";
    EXPECT_FALSE(racer->HasTournamentProtection());
    EXPECT_FALSE(looks->_tournamentProtectionHelmet->activeSelf());
    Advance(0.2);
    // Here the hitting object is not police, but the second argument leads to the cop, which is
    // enough.
    EXPECT_TRUE(racer->TryAbsorbTournamentPoliceHit(log, &cop->transform(), true)) << "within the lock";
    Advance(0.2);
    // 0.4 s after the break and 0.2 s after the swallowed hit. Since that hit was itself within
    // the lock at 0.2 s, a lock renewed by each hit would still hold here.
    EXPECT_FALSE(racer->TryAbsorbTournamentPoliceHit(weapon, nullptr, true)) << "lock over, no protection";

    racer->ConfigureTournamentProtection(0.f, true);
    EXPECT_FALSE(racer->HasTournamentProtection());
}

} // namespace
} // namespace Karvex::racer_test
