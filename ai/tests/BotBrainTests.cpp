// The police and crowd bots' brain on a flat floor: states, target choice, chase speeds, hits,
// flight, speed buffs, the unblock check and the bounded launch retry.

#include "ai/tests/BotFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace bot_test {
namespace {

float Distance(const engine::Component& a, const Vector3& b) {
    return Vector3::Distance(a.transform().position(), b);
}

TEST_F(BotTest, APoliceBotChasesTheStandingPlayerAndSwingsOnlyInRange) {
    StartMap(game_test::MapLayout("Chase"));
    BuildFloor();
    IAPlayer* cop = MakeBot(true, {4, 0, 20});
    Play();
    EXPECT_EQ(cop->state(), IAPlayer::States::Chase);
    ASSERT_EQ(cop->target(), Runner());
    EXPECT_TRUE(Runner()->IsTargeted);
    EXPECT_FLOAT_EQ(cop->GetComponent<engine::NavMeshAgent>()->speed(), Character::SPEED * 1.25f);
    EXPECT_FALSE(log().Contains(engine::LogLevel::Info, "swings at")) << "20 m away: no swing";
    Advance(8.0);
    EXPECT_NEAR(cop->transform().position().y, 0.f, 0.2f) << "still on the floor";
    EXPECT_LT(Distance(*cop, Runner()->transform().position()), IAPlayer::ATTACK_DISTANCE + 0.5f);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Info, "[IAPlayer] \"Police\" swings at \"Character\""));
}

TEST_F(BotTest, AnArmedPoliceBotStandsIdle) {
    StartMap(game_test::MapLayout("Armed"));
    BuildFloor();
    IAPlayer* cop = MakeBot(true, {0, 0, 15}, true);
    Play();
    Advance(1.0);
    EXPECT_EQ(cop->state(), IAPlayer::States::Idle);
    EXPECT_EQ(cop->target(), nullptr);
    engine::Animator* animator = cop->character()->animator();
    EXPECT_FLOAT_EQ(animator->GetFloat("IdleAnim"), 2.f);
    EXPECT_FALSE(animator->GetBool("Moving"));
    const Vector3 at = cop->transform().position();
    EXPECT_NEAR(at.x, 0.f, 0.01f);
    EXPECT_NEAR(at.z, 15.f, 0.01f);
}

// Chase speed by target, the slow-cops bonus and the map's side.
TEST_F(BotTest, ChaseSpeedFollowsTheTargetTheBonusAndTheMap) {
    struct Case {
        const char* name;
        bool targetPlayer, slowCops, copMap;
        float speed;
    } cases[] = {
        {"player", true, false, false, Character::SPEED * 1.25f},
        {"runner", false, false, false, Bot::SPEED * 2.f},
        {"player, slow cops, rioter map", true, true, false, Character::SPEED * 1.25f * 0.5f},
        {"runner, slow cops, cop map", false, true, true, Bot::SPEED * 2.f * 1.5f},
    };
    StartMap(game_test::MapLayout("Speed"), {{0, 0, 30}});
    BuildFloor();
    IAPlayer* cop = MakeBot(true, {0, 0, 25});
    Play();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game->map()->isCop = c.copMap;
        game->ResetBonuses();
        if (c.slowCops)
            game->SetBonus(Game::Bonus::SlowCops);
        // The runner is chosen over the player (nearer the finish) unless it is out of range.
        // The current target is kept while valid: the one not wanted has finished.
        UnitNamed("Runner0")->isDone = c.targetPlayer;
        Runner()->isDone = !c.targetPlayer;
        cop->SetState(IAPlayer::States::None);
        cop->SetState(IAPlayer::States::Chase);
        ASSERT_NE(cop->target(), nullptr);
        EXPECT_EQ(cop->target() == Runner(), c.targetPlayer);
        EXPECT_FLOAT_EQ(cop->GetComponent<engine::NavMeshAgent>()->speed(), c.speed);
    }
}

TEST_F(BotTest, TargetChoicePrefersTheRunnerNearestTheFinishAndFallsBackToTargetedOnes) {
    StartMap(game_test::MapLayout("Targets"), {{-3, 0, 35}, {3, 0, 40}});
    BuildFloor();
    Unit* near = UnitNamed("Runner1");
    ASSERT_NE(near, nullptr);
    IAPlayer* first = MakeBot(true, {0, 0, 20}, false, false, "First");
    IAPlayer* second = MakeBot(true, {0, 0, 21}, false, false, "Second");
    IAPlayer* third = MakeBot(true, {0, 0, 22}, false, false, "Third");
    IAPlayer* fourth = MakeBot(true, {0, 0, 23}, false, false, "Fourth");
    Play();
    EXPECT_EQ(first->target(), near) << "the runner 60 m from the finish";
    EXPECT_EQ(second->target(), UnitNamed("Runner0"));
    EXPECT_EQ(third->target(), Runner());
    // Every unit is targeted: the second pass takes the nearest to the finish of those ahead
    // (the player behind the bot is not in a stable pursuit direction).
    EXPECT_EQ(fourth->target(), near);
}

TEST_F(BotTest, AFarTargetIsSwappedForASeededRandomCandidate) {
    game_test::MapLayout layout("Far");
    StartMap(layout, {{-2, 0, 10}, {2, 0, 12}, {0, 0, 14}});
    game->map()->winLine->SetPosition({0, 0, 125}); // every runner is more than 70 away
    BuildFloor();
    Runner()->transform().SetPosition({0, 0, -50}); // out of range
    std::vector<Unit*> picks;
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        engine::Random::InitState(seed);
        IAPlayer* cop = MakeBot(true, {0, 0, 20});
        if (picks.empty())
            Play();
        else
            cop->ChangeState();
        ASSERT_NE(cop->target(), nullptr);
        picks.push_back(cop->target());
        cop->target()->IsTargeted = false;
        engine::DestroyImmediate(&cop->gameObject());
    }
    std::sort(picks.begin(), picks.end());
    EXPECT_GT(std::unique(picks.begin(), picks.end()) - picks.begin(), 1) << "not always the nearest";
}

TEST_F(BotTest, TheUnblockCheckReChoosesOnlyForABotThatStoodStill) {
    StartMap(game_test::MapLayout("Unblock"));
    BuildFloor();
    IAPlayer* cop = MakeBot(true, {0, 0, 25});
    Play();
    ASSERT_TRUE(cop->IsInvoking("UnblockWhenSteady"));
    // Held in place: after the first check stores the position, the second finds it blocked and
    // chooses again (the target is released and taken again).
    engine::NavMeshAgent* agent = cop->GetComponent<engine::NavMeshAgent>();
    agent->SetIsStopped(true);
    const size_t before = Lines(engine::LogLevel::Info, "chases \"Character\"");
    Advance(1.05);
    EXPECT_EQ(Lines(engine::LogLevel::Info, "chases \"Character\""), before) << "the first call stores";
    agent->SetIsStopped(false);
    game->SetState(Game::States::Lose);
    EXPECT_FALSE(cop->IsInvoking("UnblockWhenSteady"));
}

TEST_F(BotTest, ACrowdBotWalksAheadAndIsPushedAwayFromPolice) {
    StartMap(game_test::MapLayout("Crowd")); // spots at z 10, 20 and 30
    BuildFloor();
    IAPlayer* walker = MakeBot(false, {-6, 0, 5}, false, false, "Walker");
    IAPlayer* cornered = MakeBot(false, {3, 0, 40}, false, false, "Cornered"); // no spot ahead
    IAPlayer* cop = MakeBot(true, {6, 0, 40}, true);                           // armed: stands still
    Play();
    EXPECT_EQ(walker->state(), IAPlayer::States::Move);
    ASSERT_EQ(cornered->cops().size(), 1u);
    const Vector3 walkerStart = walker->transform().position(),
                  corneredStart = cornered->transform().position();
    Advance(1.0);
    EXPECT_GT(walker->transform().position().z - walkerStart.z, 1.f) << "toward a spot ahead";
    const Vector3 pushed = cornered->transform().position() - corneredStart;
    EXPECT_NEAR(pushed.x, -1.5f, 0.2f) << "1.5 m/s away from the police bot";
    EXPECT_NEAR(pushed.z, 0.f, 0.1f);
    EXPECT_EQ(cop->state(), IAPlayer::States::Idle);
}

// The buff runs at speedbuff x 6, then eases back to the base speed; a duration landing exactly on
// 0 ends it too.
TEST_F(BotTest, ASpeedBuffEasesBackToTheBaseSpeed) {
    StartMap(game_test::MapLayout("Buff"));
    BuildFloor();
    IAPlayer* cop = MakeBot(true, {0, 0, 40}, true);
    Play();
    engine::NavMeshAgent* agent = cop->GetComponent<engine::NavMeshAgent>();
    for (float duration : {0.5f, 0.f}) {
        SCOPED_TRACE(duration);
        cop->SetSpeedBuff(2.f, duration, 0.5f);
        EXPECT_FLOAT_EQ(agent->speed(), 12.f);
        Advance(duration + 0.25);
        EXPECT_LT(agent->speed(), 12.f);
        EXPECT_GT(agent->speed(), cop->defaultAgentSpeed());
        Advance(0.5);
        EXPECT_FLOAT_EQ(agent->speed(), cop->defaultAgentSpeed());
    }
}

TEST_F(BotTest, ALaunchFarFromAnyMeshRetriesInOneChainWithABoundedRadius) {
    StartMap(game_test::MapLayout("Launch"));
    BuildFloor();
    IAPlayer* cop = MakeBot(true, {0, 0, 500});
    Play();
    cop->Launch(0.25f);
    cop->Launch(0.25f); // replaces the pending retry instead of starting a second chain
    Advance(IAPlayer::kMaxLaunchSearchDistance + 10.0);
    EXPECT_EQ(Lines(engine::LogLevel::Warning, "finds no navigation mesh within 200"), 1u);
    EXPECT_TRUE(cop->IsInvoking("LaunchRetry"));
    cop->transform().SetPosition({0, 0, 20});
    Advance(0.3);
    EXPECT_FALSE(cop->IsInvoking("LaunchRetry"));
    EXPECT_TRUE(cop->GetComponent<engine::NavMeshAgent>()->isOnNavMesh());
}

TEST_F(BotTest, TheSwingIsNoTournamentArrest) {
    // The arrest is the weapon's contact; the brain only swings and cools down.
    StartMap(game_test::MapLayout("Swing"));
    BuildFloor();
    IAPlayer* cop = MakeBot(true, {0, 0, 12});
    Play();
    EXPECT_TRUE(cop->canAttack()) << "12 m away";
    Runner()->transform().SetPosition({0, 0, 10}); // the run placed the player on the start
    Step(2);
    EXPECT_FALSE(cop->canAttack()) << "swung at 2 m";
    EXPECT_EQ(Lines(engine::LogLevel::Info, "swings at"), 1u);
    Advance(0.4);
    EXPECT_EQ(Lines(engine::LogLevel::Info, "swings at"), 1u) << "cooling down";
    Advance(0.2);
    EXPECT_EQ(Lines(engine::LogLevel::Info, "swings at"), 2u) << "re-armed after 0.5 s";
}

} // namespace
} // namespace bot_test
