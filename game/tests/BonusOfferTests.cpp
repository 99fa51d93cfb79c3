/*
 * Checks when the home screen offers bonuses, how taken ones carry over to the next run, and how
 * the random draws choose. The fixture builds a scene at a given level and map, and the tests then
 * drive it with button presses, lost rounds and simulated time. The BonusDraws tests need no
 * scene: they call the static selection functions directly with a fixed random seed.
 */
#include "game/tests/MenuFixture.h"

#include "engine/core/Random.h"
#include "game/MenuHome.h"
#include "sdk/storage/ADataManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace game_test {
namespace {

using B = GameBonus;

class BonusOffer : public MenuTest {
protected:
    // The scene at `level` on `map`, with a bonus panel of `grants`; enters Home.
    Bonuses* StartAt(int level, const MapLayout& map,
                     const std::vector<B>& grants = {B::Armor, B::Roller, B::NoTrap, B::SlowCops}) {
        // The level is saved and the panel added before the first Step, because that frame enters
        // Home, where the offer is decided.
        Karvex::ADataManager::SetInt(DataManager::LEVEL, level);
        BuildScene({MapList(MakeMap(map), map.isCop)});
        Bonuses* b = AddBonusPanel(grants);
        Step();
        return b;
    }
    // Plays the run, loses it and retries: the next home screen.
    void LoseAndRetry() {
        game->StartRoundFromMenu();
        game->Lose();
        game->RedirectToChooseTeam();
    }
    bool PanelShown() const { return home->bonuses->gameObject().activeSelf(); }
    bool PlayShown() const { return home->bPlay->gameObject().activeSelf(); }
    // Collects the granted bonuses in ascending enum order, which is why tests sort the offered
    // ones before comparing.
    std::vector<B> Flags() const {
        std::vector<B> out;
        for (int i = 1; i < static_cast<int>(B::Count); ++i)
            if (game->GetBonus(static_cast<B>(i)))
                out.push_back(static_cast<B>(i));
        return out;
    }
};

TEST_F(BonusOffer, HomeScreenShowsTheSavedLevel) {
    Karvex::ADataManager::SetInt(DataManager::LEVEL, 7);
    BuildScene({MapList(MakeMap(MapLayout()), false)});
    engine::GameObject* label = Child(home->gameObject(), "Level");
    label->AddComponent<engine::RectTransform>();
    home->tLevelNumber = label->AddComponent<engine::Text>();
    Step();
    EXPECT_EQ(static_cast<engine::Text*>(home->tLevelNumber.Get())->text(), "Level 7");
}

TEST_F(BonusOffer, NoOfferAtLevelOne) {
    StartAt(1, MapLayout());
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(PlayShown());
    EXPECT_TRUE(Flags().empty());
    // An index of -1 marks a slot without a button.
    EXPECT_EQ(home->bonuses->bonusIndexes[0], -1);
}

TEST_F(BonusOffer, NoOfferOnTheRedLightMap) {
    // Level 4 is past the level-one rule, so only the map type can be what prevents the offer.
    StartAt(4, MapLayout("RedLight").Type(Map::MapType::Squid));
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(PlayShown());
    EXPECT_TRUE(Flags().empty());
}

// Walks through four home screens: an offer, a free regrant, a second offer that is left untaken,
// and a third offer.
TEST_F(BonusOffer, BonusesOfARunComeBackOnceThenANewOfferIsMade) {
    Bonuses* bonuses = StartAt(2, MapLayout());
    ASSERT_TRUE(PanelShown());
    EXPECT_FALSE(PlayShown());
    EXPECT_EQ(ShownButtons(*bonuses), 2);
    const std::vector<B> offered = Offered(*bonuses);
    bonuses->ActivateBonus(0);
    bonuses->ActivateBonus(1);
    std::vector<B> taken = offered;
    // Offered returns slot order, which is random, while Flags returns enum order.
    std::sort(taken.begin(), taken.end());
    EXPECT_EQ(Flags(), taken);

    LoseAndRetry();
    EXPECT_FALSE(PanelShown()) << "the bonuses of the run are granted again, without an offer";
    EXPECT_TRUE(PlayShown());
    EXPECT_EQ(Flags(), taken);
    EXPECT_TRUE(home->_bonusAgain);

    // The regrant happens once only, so losing the regranted run must clear the flags and bring
    // the panel back.
    LoseAndRetry();
    EXPECT_TRUE(PanelShown()) << "the home screen after that offers again";
    EXPECT_TRUE(Flags().empty());
    EXPECT_EQ(ShownButtons(*bonuses), 2);

    // A run without a bonus is followed by a new offer.
    LoseAndRetry();
    EXPECT_TRUE(PanelShown());
    EXPECT_FALSE(home->_bonusAgain);
}

TEST_F(BonusOffer, ClassicDrawOffersTwoDistinctButtonsTheMapAllows) {
    // Four buttons minus the quad leave three candidates for two slots, so each draw has to leave
    // one out.
    Bonuses* bonuses = StartAt(2, MapLayout("Cop").Cop(), {B::Quad, B::Armor, B::Roller, B::NoTrap});
    std::set<B> seen;
    // Repeating the draw checks distinctness many times and lets each of the three allowed bonuses
    // turn up at least once.
    for (int draw = 0; draw < 200; ++draw) {
        bonuses->Reset();
        ASSERT_TRUE(bonuses->Activate());
        const std::vector<B> slots = Offered(*bonuses);
        // Distinctness is asserted fatally, so a bad draw stops the test at once.
        ASSERT_NE(slots[0], slots[1]);
        for (B b : slots) {
            EXPECT_NE(b, B::Quad) << "cop maps exclude the quad";
            seen.insert(b);
        }
    }
    EXPECT_EQ(seen, (std::set<B>{B::Armor, B::Roller, B::NoTrap}));
}

TEST_F(BonusOffer, OneEligibleButtonFillsOneSlotWithoutHanging) {
    // With the quad excluded only the armor remains; a draw that insisted on two distinct buttons
    // would never finish. The second slot must stay at None.
    Bonuses* bonuses = StartAt(2, MapLayout("Cop").Cop(), {B::Quad, B::Armor});
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(Offered(*bonuses), (std::vector<B>{B::Armor, B::None}));
    EXPECT_EQ(ShownButtons(*bonuses), 1);
}

TEST_F(BonusOffer, NoEligibleButtonSkipsTheOffer) {
    // The only button is the one cop maps exclude, so Play must show as if there were no panel.
    StartAt(2, MapLayout("Cop").Cop(), {B::Quad});
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(PlayShown());
}

TEST_F(BonusOffer, NoAppearsAfterOneAndAHalfSecondsAndFadesIn) {
    Bonuses* bonuses = StartAt(2, MapLayout());
    engine::GameObject& no = bonuses->bNo->gameObject();
    // The checks stand on both sides of the 1.5 second delay: 1.4 is too early, and 1.6 is 0.1
    // seconds into the fade, when alpha must still be low. By 3.2 seconds the fade must be
    // complete.
    Advance(1.4);
    EXPECT_FALSE(no.activeSelf());
    Advance(0.2);
    ASSERT_TRUE(no.activeSelf());
    auto* image = no.GetComponent<engine::Image>();
    auto* text = no.GetComponentInChildren<engine::Text>();
    EXPECT_LT(image->color().a, 0.3f);
    EXPECT_LT(text->color().a, 0.3f);
    Advance(1.6);
    EXPECT_FLOAT_EQ(image->color().a, 1.f);
    EXPECT_FLOAT_EQ(text->color().a, 1.f);

    bonuses->bNo->Press();
    EXPECT_EQ(game->state(), Game::States::Playing) << "No starts the run at once";
}

TEST_F(BonusOffer, TakingABonusCancelsOrHidesNoAndFadesPlayIn) {
    Bonuses* bonuses = StartAt(2, MapLayout());
    // Taken before the 1.5 seconds have passed, so the appearance of No is still pending and
    // waiting 2 seconds proves that it was cancelled.
    bonuses->ActivateBonus(0);
    EXPECT_TRUE(PlayShown());
    Advance(2);
    EXPECT_FALSE(bonuses->bNo->gameObject().activeSelf()) << "the pending appearance was cancelled";
    EXPECT_TRUE(bonuses->InfoAt(bonuses->bonusIndexes[0])->active->activeSelf());
    // The slot holds an index into the panel's buttons, so the taken button is found through it;
    // its picture must turn green.
    EXPECT_EQ(bonuses->buttons()[static_cast<size_t>(bonuses->bonusIndexes[0])]
                  ->GetComponent<engine::Image>()
                  ->color(),
              engine::Color(0, 1, 0, 1));

    LoseAndRetry(); // regrant
    LoseAndRetry(); // a new offer
    // Waits past the delay so that No is already visible, the other case this test covers.
    Advance(1.6);
    ASSERT_TRUE(bonuses->bNo->gameObject().activeSelf());
    bonuses->ActivateBonus(1);
    EXPECT_FALSE(bonuses->bNo->gameObject().activeSelf()) << "a bonus taken after No appeared hides it";
    // Slots are 0 and 1, so 5 and -1 are out of range; the calls only have to return without
    // failing.
    bonuses->ActivateBonus(5);
    bonuses->ActivateBonus(-1);
}

TEST_F(BonusOffer, ABonusIsTakenWithTheHomeBonusVideoAndOnlyWhenEarned) {
    // The SDK is made ready before the scene starts, since the bonus button is interactable only
    // with a rewarded video available.
    SpawnReady();
    Bonuses* bonuses = StartAt(2, MapLayout());
    Step();
    engine::Button& first = *bonuses->buttons()[static_cast<size_t>(bonuses->bonusIndexes[0])];
    const B bonus = Offered(*bonuses)[0];
    EXPECT_TRUE(first.IsInteractable()) << "a rewarded video is ready";

    // The first video ends without a reward, so the same button must remain usable for the second
    // attempt.
    mediation->rewardedScript.reward = false;
    first.Press();
    Step(3);
    EXPECT_FALSE(game->GetBonus(bonus)) << "no reward, no bonus";

    mediation->rewardedScript.reward = true;
    Advance(0.5);
    first.Press();
    // Checked before any further frame, to show that pressing alone does not grant the bonus.
    EXPECT_FALSE(game->GetBonus(bonus)) << "the reward comes on a later frame";
    Step(3);
    EXPECT_TRUE(game->GetBonus(bonus));
    // Two videos were shown but only one was earned, so the event counts rewards and not requests.
    EXPECT_EQ(CustomEvents("CorevaneInternal/RewardedAd/HomeBonus"), 1);
    Step();
    EXPECT_FALSE(first.IsInteractable()) << "a taken bonus cannot be taken again";
}

// With two grants and two slots both buttons are in every offer, so the first is set up again each
// time. If old listeners stayed on it, one press would send several requests.
TEST_F(BonusOffer, AButtonOfferedAgainCallsBackOnlyForItsNewSlot) {
    SpawnReady();
    Bonuses* bonuses = StartAt(2, MapLayout(), {B::Armor, B::Roller});
    for (int offer = 0; offer < 3; ++offer) {
        bonuses->Reset();
        bonuses->Activate();
    }
    Step();
    bonuses->buttons()[0]->Press();
    Step(3);
    EXPECT_EQ(mediation->CountCalls("ShowRewarded"), 1) << "one rewarded request per click";
    EXPECT_EQ(CustomEvents("CorevaneInternal/RewardedAd/HomeBonus"), 1);
    // Button 0 carries the first grant, so armor alone must be set, whichever slot it was drawn
    // into.
    EXPECT_EQ(Flags(), (std::vector<B>{B::Armor}));
}

// For weights 0, 10, 10 the running sums are 0, 10 and 20: a draw of 7 first reaches 10 and gives
// index 1, while 15 gives index 2.
TEST(BonusDraws, SelectIndexTakesTheFirstRunningSumReachingTheDraw) {
    // A fixed seed makes the sequence of draws repeatable, so the loops below give the same result
    // on each run.
    engine::Random::InitState(5);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(Bonuses::SelectIndex({10}), 0);
        const int k = Bonuses::SelectIndex({0, 10, 10});
        EXPECT_TRUE(k == 0 || k == 1 || k == 2);
    }
    // Only a draw of 0 reaches the first button's 0: it is drawn now and then.
    std::set<int> seen;
    for (int i = 0; i < 400; ++i)
        seen.insert(Bonuses::SelectIndex({0, 10, 10}));
    EXPECT_TRUE(seen.count(0) == 1 && seen.count(1) == 1 && seen.count(2) == 1);
}

// Unlike SelectIndex, a weight of 0 is never picked here while another weight is positive.
TEST(BonusDraws, TournamentDrawIgnoresNegativeChancesAndPicksUniformlyWithoutWeight) {
    engine::Random::InitState(9);
    std::set<int> uniform;
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(Bonuses::SelectCandidate({-5, 10}), 1);
        EXPECT_EQ(Bonuses::SelectCandidate({0, 10, 0}), 1);
        // No weight is positive, so the choice falls back to all three entries, including the one
        // with -3.
        uniform.insert(Bonuses::SelectCandidate({0, -3, 0}));
    }
    EXPECT_EQ(uniform, (std::set<int>{0, 1, 2}));
    // An empty list has no valid index and gives -1.
    EXPECT_EQ(Bonuses::SelectCandidate({}), -1);
}

TEST_F(BonusOffer, TournamentCandidatesAreDistinctAllowedAndNotExcluded) {
    // The panel holds armor twice and a quad that the cop map excludes, so the cases can test
    // duplicates and exclusion as well as the allowed list.
    Bonuses* bonuses = StartAt(2, MapLayout("Cop").Cop(), {B::Armor, B::Armor, B::Quad, B::Roller, B::Giant});
    // Here possible is the set that filled slots may come from, and slots is how many must be
    // filled.
    struct Case {
        const char* what;
        std::vector<B> allowed;
        bool offered;
        std::set<B> possible;
        int slots;
    };
    const Case cases[] = {
        {"empty list", {}, false, {}, 0},
        {"one qualifying bonus", {B::Giant}, true, {B::Giant}, 1},
        {"duplicates count once", {B::Armor}, true, {B::Armor}, 1},
        {"the map's exclusion", {B::Quad, B::Roller}, true, {B::Roller}, 1},
        {"two of three", {B::Armor, B::Roller, B::Giant}, true, {B::Armor, B::Roller, B::Giant}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the slots of the previous case, since all cases share one panel.
        bonuses->Reset();
        EXPECT_EQ(bonuses->ActivateForTournament(c.allowed), c.offered);
        const std::vector<B> slots = Offered(*bonuses);
        int filled = 0;
        for (B b : slots) {
            // None marks an unfilled slot and is not counted.
            if (b == B::None)
                continue;
            ++filled;
            EXPECT_TRUE(c.possible.count(b)) << static_cast<int>(b);
        }
        EXPECT_EQ(filled, c.slots);
        EXPECT_EQ(ShownButtons(*bonuses), c.slots);
        // Compared only when both are filled: in the empty case both slots are None and would be
        // equal.
        if (c.slots == 2) {
            EXPECT_NE(slots[0], slots[1]);
        }
    }
}

} // namespace
} // namespace game_test
