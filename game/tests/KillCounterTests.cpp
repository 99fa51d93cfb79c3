/*
 * Checks the counter that turns arrests and escapes into the progress, the end and the loss of a
 * police round. Play builds the map, starts the round, sets the goal and the escape allowance, and
 * sorts the units into rioters and police; the tests then call the counter directly with a victim,
 * the attacker's transform and an impact point. The attacker decides whether an arrest is credited
 * to the player, while the goal shrinks for a bot's arrest too. The goal and what remains of it
 * are static, so a test goes through Play before it reads them.
 */
#include "game/tests/GameFixture.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace game_test {
namespace {

class KillCounterTest : public GameTest {
protected:
    // A cop map with `rioters` racers, in Playing, with goal `goal` and allowance `allowance`.
    void Play(bool cop = true, int rioters = 4, int goal = 3, int allowance = 3) {
        MapLayout layout;
        layout.Racers(rioters);
        if (cop)
            layout.Cop();
        layout.Civilians(1); // one police bot
        StartOn({MapList(MakeMap(layout), cop)});
        game->StartRoundFromMenu();
        killCounter->SetEnemies(goal);
        // Health drops by one with each escape, and _maxHealth is what the escape bar divides by,
        // so both start at the allowance.
        killCounter->health = killCounter->_maxHealth = allowance;
        // The search includes inactive units. Both lists are appended to, so a test that calls
        // Play again has to clear them first.
        for (Unit* u : game->map()->GetComponentsInChildren<Unit>(true))
            (u->type == Unit::UnitTypes::Civilian ? rioters_ : police_).push_back(u);
        player->character->type = Unit::UnitTypes::Cop;
    }
    engine::Transform* PlayerHand() { return &player->character->transform(); }
    engine::Transform* BotHand() { return &police_.at(0)->transform(); }

    std::vector<Unit*> rioters_, police_;
};

TEST_F(KillCounterTest, RefusesInOrderAndChangesNothing) {
    struct Case {
        const char* name;
        bool cop;
        // A function rather than a pointer, because the unit lists are filled by Play, which runs
        // after this table is built.
        std::function<Unit*()> victim;
        std::function<void()> before;
    } cases[] = {
        {"rioter map", false, [this] { return rioters_[0]; }, nullptr},
        {"no victim", true, [] { return nullptr; }, nullptr},
        {"a cop victim", true, [this] { return police_[0]; }, nullptr},
        {"counted already (by a bot, then the player)", true, [this] { return rioters_[0]; },
         [this] { ASSERT_TRUE(killCounter->RegisterArrest(rioters_[0], BotHand(), {})); }},
        {"goal reached", true, [this] { return rioters_[3]; },
         [this] {
             // Three arrests use up the goal of 3. The victim is then a fourth, uncounted rioter,
             // so that the refusal cannot come from the repeat check.
             for (int i = 0; i < 3; ++i)
                 ASSERT_TRUE(killCounter->RegisterArrest(rioters_[static_cast<size_t>(i)], nullptr, {}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rioters_.clear();
        police_.clear();
        Play(c.cop);
        if (c.before)
            c.before();
        // Read after the setup arrests, and the handler is added after them too, so the comparison
        // covers the refused call alone.
        const int current = KillCounter::currentEnemies, arrests = killCounter->ArrestCount();
        int raised = 0;
        killCounter->OnArrested.Add([&raised](const ArrestContext&) { ++raised; });
        EXPECT_FALSE(killCounter->RegisterArrest(c.victim(), PlayerHand(), {}));
        EXPECT_EQ(KillCounter::currentEnemies, current);
        EXPECT_EQ(killCounter->ArrestCount(), arrests);
        EXPECT_EQ(raised, 0);
        for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
            engine::DestroyImmediate(root);
    }
}

TEST_F(KillCounterTest, AttributesArrestsAndRaisesTheContext) {
    Play(true, 4, 2, 3);
    std::vector<ArrestContext> seen;
    killCounter->OnArrested.Add([&seen](const ArrestContext& c) { seen.push_back(c); });
    EXPECT_TRUE(killCounter->RegisterArrest(rioters_[0], BotHand(), {1, 0, 2}));
    EXPECT_EQ(killCounter->ArrestCount(), 0) << "a police bot's arrest is not the player's";
    EXPECT_FALSE(killCounter->IsFinalArrestPending());
    EXPECT_TRUE(killCounter->RegisterArrest(rioters_[1], PlayerHand(), {3, 0, 4}));
    EXPECT_EQ(killCounter->ArrestCount(), 1);
    EXPECT_TRUE(killCounter->IsFinalArrestPending()) << "the player's last arrest";
    // The goal is already met here, yet the round cannot complete until the held last arrest is
    // released.
    EXPECT_FALSE(killCounter->CanCompletePoliceRound());
    killCounter->ReleaseFinalArrest();
    EXPECT_TRUE(killCounter->CanCompletePoliceRound());

    ASSERT_EQ(seen.size(), 2u);
    // The context counts arrests by anyone: the bot's arrest goes from 0 to 1 although ArrestCount
    // stayed at 0. With a goal of 2 that is a progress of 1 / 2.
    EXPECT_EQ(seen[0].ArrestCountBefore, 0);
    EXPECT_EQ(seen[0].ArrestCountAfter, 1);
    EXPECT_FLOAT_EQ(seen[0].ProgressAfter, 0.5f);
    EXPECT_FALSE(seen[0].IsLastArrest);
    EXPECT_EQ(seen[0].Victim.Get(), rioters_[0]);
    EXPECT_EQ(seen[0].Attacker.Get(), BotHand());
    EXPECT_FLOAT_EQ(seen[1].ProgressBefore, 0.5f);
    EXPECT_FLOAT_EQ(seen[1].ProgressAfter, 1.f);
    EXPECT_TRUE(seen[1].IsLastArrest);
    EXPECT_FLOAT_EQ(seen[1].ImpactPoint.x, 3.f);
    EXPECT_EQ(KillCounter::currentEnemies, 0);
}

TEST_F(KillCounterTest, ABotsLastArrestLeavesNothingPendingAndNoAttackerCountsAsThePlayer) {
    Play(true, 4, 2, 3);
    // A null attacker is credited to the player. The bot then makes the second and last arrest,
    // which holds nothing back.
    EXPECT_TRUE(killCounter->RegisterArrest(rioters_[0], nullptr, {}));
    EXPECT_EQ(killCounter->ArrestCount(), 1);
    EXPECT_TRUE(killCounter->RegisterArrest(rioters_[1], BotHand(), {}));
    EXPECT_FALSE(killCounter->IsFinalArrestPending());
}

TEST_F(KillCounterTest, WithoutASubscriberTheBarsJumpAtOnce) {
    Play(true, 4, 4, 3);
    auto makeSlider = [this](const char* name) {
        engine::Slider* s = Child(killCounter->gameObject(), name)->AddComponent<engine::Slider>();
        return s;
    };
    killCounter->killSlider = makeSlider("Kill");
    killCounter->escapeSlider = makeSlider("Escape");
    killCounter->killCounter = Child(killCounter->gameObject(), "Count")->AddComponent<engine::Text>();
    ASSERT_TRUE(killCounter->RegisterArrest(rioters_[0], nullptr, {}));
    // 1 of 4 arrests is 0.25, scaled by one half: 0.25 * 0.5 = 0.125.
    EXPECT_FLOAT_EQ(killCounter->killSlider->value(), 0.125f)
        << "a quarter of the goal fills an eighth of the bar";
    EXPECT_EQ(killCounter->killCounter->text(), "1");
    killCounter->Escape();
    // One escape of 3, scaled by one half, is about 0.167. Dividing the integers 1 and 3 would
    // give 0.
    EXPECT_FLOAT_EQ(killCounter->escapeSlider->value(), 1.f / 3.f * 0.5f) << "a float division";
}

TEST_F(KillCounterTest, TheLastAllowedEscapeLosesOnce) {
    Play(true, 7, 5, 3);
    int loses = 0;
    // Counts the transitions, because the final state alone would look the same if the loss were
    // raised twice.
    game->onStateChanged.Add([&loses](Game::States s) { loses += s == Game::States::Lose ? 1 : 0; });
    killCounter->Escape();
    killCounter->Escape();
    EXPECT_EQ(killCounter->health, 1);
    EXPECT_EQ(game->state(), Game::States::Playing);
    killCounter->Escape();
    EXPECT_EQ(game->state(), Game::States::Lose);
    // Health is not clamped: the third escape takes it to 0 and loses, the fourth takes it to -1
    // without a second Lose.
    killCounter->Escape();
    EXPECT_EQ(loses, 1);
    EXPECT_EQ(killCounter->health, -1);
}

TEST_F(KillCounterTest, SetEnemiesClampsAndDeathsWithoutArrestRaiseNothing) {
    Play();
    // The second argument is the number still to arrest, and it cannot exceed the goal: 5 becomes
    // 3.
    killCounter->SetEnemies(3, 5);
    EXPECT_EQ(KillCounter::maxEnemies, 3);
    EXPECT_EQ(KillCounter::currentEnemies, 3);
    // A negative goal becomes 0, and the progress is then 0 rather than a division by zero.
    killCounter->SetEnemies(-2);
    EXPECT_EQ(KillCounter::maxEnemies, 0);
    EXPECT_EQ(KillCounter::currentEnemies, 0);
    EXPECT_FLOAT_EQ(KillCounter::GetArrestProgress(), 0.f);
    killCounter->SetEnemies(4, 1);
    EXPECT_EQ(KillCounter::currentEnemies, 1);
    int raised = 0;
    killCounter->OnArrested.Add([&raised](const ArrestContext&) { ++raised; });
    // One is left, so the first death brings the count to 0 and the second has to leave it there.
    killCounter->RegisterNonArrestDeath();
    killCounter->RegisterNonArrestDeath();
    EXPECT_EQ(KillCounter::currentEnemies, 0);
    EXPECT_EQ(raised, 0);
}

} // namespace
} // namespace game_test
