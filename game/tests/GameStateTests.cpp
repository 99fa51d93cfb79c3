/*
 * Drives the game through its states and checks what each change does to menus, saved level,
 * golden keys and level reports. The state tests share a fixture that starts on two rioter maps
 * and records raised states, so a test can compare the event order with the work done around it.
 * Later tests cover bonus order, the goal arithmetic for cop maps, the kill counter fed by those
 * goals, and the analytics sent on a win. Several tests read a value inside a callback, because
 * the order of event, report and level advance is part of what they check.
 */
#include "game/tests/GameFixture.h"

#include "engine/core/Time.h"
#include "sdk/ads/tests/MarketingFixture.h"
#include "sdk/core/KXManager.h"
#include "sdk/storage/ADataManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game_test {
namespace {

// Two maps are loaded so that a test which wins level 1 has a different map to build for level 2.
// The listener is added after StartOn, so the change from None to Home is not in raised and a test
// begins with an empty list.
class GameStates : public GameTest {
protected:
    void SetUp() override {
        kx = Spawn(Config());
        StartOn({MapList(MakeMap(MapLayout("Rioter")), false), MapList(MakeMap(MapLayout("Second")), false)});
        game->onStateChanged.Add([this](Game::States s) { raised.push_back(s); });
    }
    // Counts map builds by searching the log for the phrase the game writes after a build. A
    // change to that log text makes this return 0, and comparing two counts would then no longer
    // notice a rebuild.
    size_t Builds() {
        size_t n = 0;
        for (const auto& e : log().entries())
            n += e.message.find("built from map") != std::string::npos ? 1 : 0;
        return n;
    }

    Corevane::KXManager* kx = nullptr;
    std::vector<Game::States> raised;
};

TEST_F(GameStates, StartsAtHomeWithTheLevelBuilt) {
    EXPECT_EQ(game->state(), Game::States::Home);
    ASSERT_NE(game->map(), nullptr);
    EXPECT_EQ(game->map()->gameObject().transform().parent(), &game->transform());
    EXPECT_TRUE(home->gameObject().activeSelf());
    EXPECT_FALSE(menuGame->gameObject().activeSelf());
    EXPECT_TRUE(log().Contains(engine::LogLevel::Info, "[Game] state None -> Home, level 1"));
    EXPECT_TRUE(
        log().Contains(engine::LogLevel::Info, "[Game] level 1 built from map \"Rioter\" (Riot, rioter)"));
}

TEST_F(GameStates, SettingTheCurrentStateDoesNothing) {
    // The start-up build is already in the log, so the test compares against this count instead of
    // expecting zero.
    const size_t builds = Builds();
    game->SetState(Game::States::Home);
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(Builds(), builds);
}

TEST_F(GameStates, PlayingRaisesTheEventBeforeReportingTheStartAndSettingTheGoals) {
    // Starts as true so that the check below also fails if the listener is never called.
    bool startedWhenRaised = true;
    game->onStateChanged.Add([&](Game::States) { startedWhenRaised = kx->HasGameStarted(); });
    game->StartRoundFromMenu();
    EXPECT_EQ(raised, std::vector<Game::States>{Game::States::Playing});
    EXPECT_FALSE(startedWhenRaised);
    EXPECT_TRUE(kx->HasGameStarted());
    EXPECT_EQ(kx->currentLevel(), 1);
    EXPECT_TRUE(menuGame->gameObject().activeSelf());
    EXPECT_FALSE(home->gameObject().activeSelf());
    EXPECT_FALSE(killCounter->gameObject().activeSelf()) << "the counters show on cop maps only";
}

// A win raises the event while the saved level is still 1, then saves level 2. The map for level 2
// is not checked at the win itself but after the return home, where its build appears in the log.
TEST_F(GameStates, WinAdvancesTheSavedLevelAfterTheEventAndShowsTheWinMenu) {
    game->StartRoundFromMenu();
    game->SetMultiLose(2);
    // Level 0 is not expected from the listener, so a listener that never ran cannot pass for one
    // that saw level 1.
    int levelWhenRaised = 0;
    game->onStateChanged.Add([&](Game::States) { levelWhenRaised = data->GetLevel(); });
    game->Win();
    EXPECT_EQ(game->state(), Game::States::Win);
    EXPECT_EQ(levelWhenRaised, 1);
    EXPECT_EQ(data->GetLevel(), 2);
    EXPECT_EQ(game->multiLose(), 0);
    EXPECT_FALSE(kx->HasGameStarted()) << "the level end was reported";
    EXPECT_TRUE(win->gameObject().activeSelf());
    EXPECT_FALSE(menuGame->gameObject().activeSelf());
    ASSERT_NE(game->trash(), nullptr);
    EXPECT_EQ(game->trash()->childCount(), 1) << "the win effect under Trash";

    game->RedirectToChooseTeam();
    EXPECT_TRUE(log().Contains(engine::LogLevel::Info, "[Game] level 2 built from map \"Second\""));
}

// Entering WillLose hides the game menu and starts a 1.5 second wait on scaled time. Three seconds
// at scale 0 add nothing to it. After that, 1.4 s is still too early and 1.6 s in total is past
// it. The loss then adds to the lose count, drops the pending key and leaves the level at 1.
TEST_F(GameStates, DeathLosesAfterOneAndAHalfSecondsOfGameTime) {
    game->StartRoundFromMenu();
    ASSERT_TRUE(data->CollectGoldenKey("key-1"));
    game->SetState(Game::States::WillLose);
    EXPECT_FALSE(menuGame->gameObject().activeSelf());
    engine::Time::SetTimeScale(0.f);
    Advance(3.0);
    EXPECT_EQ(game->state(), Game::States::WillLose) << "a pause holds the loss back";
    engine::Time::SetTimeScale(1.f);
    Advance(1.4);
    EXPECT_EQ(game->state(), Game::States::WillLose);
    Advance(0.2);
    EXPECT_EQ(game->state(), Game::States::Lose);
    EXPECT_EQ(game->multiLose(), 1);
    EXPECT_EQ(data->GetPendingGoldenKeyCount(), 0);
    EXPECT_EQ(data->GetLevel(), 1);
    EXPECT_FALSE(kx->HasGameStarted());
    EXPECT_TRUE(lose->gameObject().activeSelf());
}

// The fixture's listener was added first, so it records Playing before the listener here makes the
// nested change and WillLose is recorded. SetState then returns to the outer call, which finishes
// its Playing work although the state has moved on. That is why the game menu is visible at the
// end, while entering WillLose on its own hides it.
TEST_F(GameStates, ASubscriberMayChangeTheStateAndTheOuterEntryWorkStillRuns) {
    game->onStateChanged.Add([this](Game::States s) {
        if (s == Game::States::Playing)
            game->SetState(Game::States::WillLose);
    });
    game->StartRoundFromMenu();
    EXPECT_EQ(game->state(), Game::States::WillLose);
    EXPECT_EQ(raised, (std::vector<Game::States>{Game::States::Playing, Game::States::WillLose}));
    EXPECT_TRUE(kx->HasGameStarted()) << "Playing's entry work ran after the nested change";
    EXPECT_TRUE(menuGame->gameObject().activeSelf());
}

// Each row enters its state directly, picks up one key there and goes home. The key must be
// collected after SetState, because entering Lose drops pending keys by itself and would hide what
// the way home does.
TEST_F(GameStates, OnlyAWinKeepsThePendingGoldenKeysOnTheWayHome) {
    struct Case {
        const char* name;
        Game::States from;
        int pendingAfter;
    } cases[] = {{"from Win", Game::States::Win, 1},
                 {"from Lose", Game::States::Lose, 0},
                 {"from Playing", Game::States::Playing, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game->SetState(c.from);
        // The Win row leaves its key pending. Clearing here gives each row a count that starts at
        // 0, so 1 afterwards means the new key was kept.
        data->DiscardPendingGoldenKeys();
        ASSERT_TRUE(data->CollectGoldenKey("key"));
        game->RedirectToChooseTeam();
        EXPECT_EQ(game->state(), Game::States::Home);
        EXPECT_EQ(data->GetPendingGoldenKeyCount(), c.pendingAfter);
    }
}

TEST_F(GameStates, GoingBackHomeFromARunReportsItAsFailed) {
    game->StartRoundFromMenu();
    ASSERT_TRUE(kx->HasGameStarted());
    game->RedirectToChooseTeam();
    EXPECT_FALSE(kx->HasGameStarted());
    game->StartRoundFromMenu();
    EXPECT_TRUE(kx->HasGameStarted()) << "the next run is reported again";
}

using GameBonuses = GameTest;

// The order in which bonuses were set does not matter: Giant is set before Roller, yet Roller
// comes out first. With three set, Quad is left out because Armor and LessCops have lower indices.
// A single bonus still returns true, with None in the second place.
TEST_F(GameBonuses, HasBonusYieldsTheFirstTwoInIndexOrder) {
    using B = Game::Bonus;
    struct Case {
        std::vector<B> set;
        bool result;
        B first, second;
    } cases[] = {
        {{B::Giant, B::Roller}, true, B::Roller, B::Giant},
        {{B::NoTrap}, true, B::NoTrap, B::None},
        {{}, false, B::None, B::None},
        {{B::Quad, B::Armor, B::LessCops}, true, B::Armor, B::LessCops},
    };
    for (const Case& c : cases) {
        // A new Game for each row, so bonuses from an earlier row cannot leak in.
        Game& g = *engine::GameObject::Create("G")->AddComponent<Game>();
        for (B b : c.set)
            g.SetBonus(b);
        B first = B::None, second = B::None;
        EXPECT_EQ(g.HasBonus(first, second), c.result);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
        g.ResetBonuses();
        // For the empty row there is no first bonus to ask about, so Armor is asked for instead.
        EXPECT_FALSE(g.GetBonus(c.first == B::None ? B::Armor : c.first));
    }
}

// Outside tournaments, the two goals in these rows add up to one more than the number of AIs: 7 at
// level 2 gives 5 and 3, and 7 at level 3 gives 3 and 5. So the allowance is the first count of
// escapes that can no longer be afforded. A tournament with 5 AIs asks for all 5 and gives 6,
// which 5 escapes cannot reach. Zero or a negative count gives 0 and 1.
TEST(CopGoals, FloorAndCeilOfTheSharesInSinglePrecision) {
    struct Case {
        int n, level;
        bool tournament;
        int toResolve, allowance;
    } cases[] = {
        {7, 2, false, 5, 3}, {7, 3, false, 3, 5}, {0, 1, false, 0, 1},
        {0, 3, false, 0, 1}, {5, 2, true, 5, 6},  {5, 3, true, 5, 6},
        {4, 1, false, 3, 2}, {6, 3, false, 3, 4}, {-2, 1, true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + " AIs at level " + std::to_string(c.level));
        const Game::CopGoals g = Game::ComputeCopGoals(c.n, c.level, c.tournament);
        EXPECT_EQ(g.toResolve, c.toResolve);
        EXPECT_EQ(g.allowance, c.allowance);
    }
}

using CopRound = GameTest;

// Seven racers at level 1 give a goal of 5 and an allowance of 3, which becomes the counter's
// health. The last escape leads straight to Lose, without the WillLose wait that follows a death.
TEST_F(CopRound, PlayingSetsTheCountersFromTheMapsRunnersAndShowsThem) {
    StartOn({MapList(MakeMap(MapLayout("Cops").Cop().Racers(7)), true)});
    game->StartRoundFromMenu();
    EXPECT_EQ(Map::aIAmount, 7);
    EXPECT_EQ(KillCounter::maxEnemies, 5);
    EXPECT_EQ(KillCounter::currentEnemies, 5);
    EXPECT_EQ(killCounter->health, 3);
    EXPECT_TRUE(killCounter->gameObject().activeInHierarchy());
    // Two escapes are allowed, the third loses at once.
    killCounter->Escape();
    killCounter->Escape();
    EXPECT_EQ(game->state(), Game::States::Playing);
    killCounter->Escape();
    EXPECT_EQ(game->state(), Game::States::Lose);
}

} // namespace
} // namespace game_test

namespace game_test {
namespace {

// The SDK with its analytics over the recording mediation stand-in.
class ClassicWin : public GameTestOf<sdk_test::MarketingTest> {};

// The checks sit in the levelFinished callback, since both the sent events and the saved level
// must be seen at the moment the end is reported. After Win returns, the order could no longer be
// told.
TEST_F(ClassicWin, AtLevelThreeTheTutorialEndIsSentBeforeTheLevelEndAndTheAdvance) {
    Corevane::KXManager* kx = SpawnSdk();
    // Written before StartOn, so that the game starts at level 3 and not at the default level.
    Karvex::ADataManager::SetInt(DataManager::LEVEL, 3);
    StartOn({MapList(MakeMap(MapLayout("Tutorial")), false)});
    game->StartRoundFromMenu();
    bool tutorialBeforeEnd = false;
    int levelAtEnd = 0;
    kx->levelFinished.Add([&](bool complete, const std::string&) {
        EXPECT_TRUE(complete);
        for (const auto& e : mediation->trackedEvents())
            tutorialBeforeEnd |= e.name == "tutorial_complete";
        levelAtEnd = data->GetLevel();
    });
    game->Win();
    EXPECT_TRUE(tutorialBeforeEnd);
    EXPECT_EQ(levelAtEnd, 3) << "the level advances after the end is reported";
    EXPECT_EQ(data->GetLevel(), 4);

    // Level 4 is no tutorial.
    game->RedirectToChooseTeam();
    game->StartRoundFromMenu();
    // The recorded events pile up over the whole test and still hold the tutorial event from level
    // 3. Only those after this index belong to the second win.
    const size_t before = mediation->trackedEvents().size();
    game->Win();
    for (size_t i = before; i < mediation->trackedEvents().size(); ++i)
        EXPECT_NE(mediation->trackedEvents()[i].name, "tutorial_complete");
}

} // namespace
} // namespace game_test
