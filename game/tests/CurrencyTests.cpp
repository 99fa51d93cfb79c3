/*
 * Exercises the ticket balance and the buttons and labels built on it. Each test starts with one
 * live manager that has a single Ticket item, and a listener that records every change event in a
 * list. Buttons are wired while inactive, then activated and clicked through their onClick event,
 * and the effect is read back from the manager's balance. Setting a balance raises no event while
 * adding to it does, so the tests use the setter to prepare a case and the adder to observe one.
 */
#include "game/tests/GameFixture.h"

#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/CurrencyButton.h"
#include "game/CurrencyDisplay.h"
#include "game/CurrencyDisplayAlone.h"
#include "game/CurrencyItem.h"
#include "game/CurrencyManager.h"
#include "sdk/ads/tests/MarketingFixture.h"
#include "sdk/storage/ADataManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game_test {
namespace {

using Type = CurrencyManager::CurrencyType;

class Currency : public GameTestOf<sdk_test::MarketingTest> {
protected:
    void SetUp() override {
        kx = SpawnReady();
        engine::GameObject* go = engine::GameObject::Create("CurrencyManager");
        // The object stays inactive until the item has its type and icon, so the manager does not
        // wake beside a half-filled item.
        go->SetActive(false);
        item = go->AddComponent<CurrencyItem>();
        item->currencyType = Type::Ticket;
        item->iconCurrency =
            std::make_shared<engine::Sprite>(std::make_shared<engine::Texture2D>("ticket", 2, 2));
        manager = go->AddComponent<CurrencyManager>();
        go->SetActive(true);
        // The event is static and outlives the fixture, and the listener captures this. TearDown
        // therefore has to clear it, or a later test would call into a destroyed object.
        CurrencyManager::onCurrencyValueChange.Add([this](Type t) { changes.push_back(t); });
    }
    void TearDown() override { CurrencyManager::onCurrencyValueChange.RemoveAll(); }

    // A button of `way` earning 2 tickets, with its badge, icon and price label.
    CurrencyButton* MakeButton(CurrencyButton::ObtainableBy way, int price = 0) {
        // Every call overwrites clickable with the new button. A test that makes two buttons must
        // save the first pointer before making the second.
        engine::GameObject* go = engine::GameObject::Create("CurrencyButton");
        go->SetActive(false);
        clickable = go->AddComponent<engine::Button>();
        auto* b = go->AddComponent<CurrencyButton>();
        b->value = 2;
        b->obtainableBy = way;
        b->typeEarned = Type::Ticket;
        // Price and gain use the same currency, so one balance shows both: it drops by
        // priceCurrency and rises by value.
        b->typeNeeded = Type::Ticket;
        b->priceCurrency = price;
        b->rewardedIcon = Child(*go, "AdIcon")->AddComponent<engine::Image>();
        b->currencyIcon = Child(*go, "Icon")->AddComponent<engine::Image>();
        b->priceText = Child(*go, "Price")->AddComponent<engine::Text>();
        b->textValue = Child(*go, "Value")->AddComponent<engine::Text>();
        go->SetActive(true);
        return b;
    }
    int Tickets() const { return manager->GetCurrency(Type::Ticket); }

    Corevane::KXManager* kx = nullptr;
    CurrencyManager* manager = nullptr;
    CurrencyItem* item = nullptr;
    engine::Button* clickable = nullptr;
    std::vector<Type> changes;
};

TEST_F(Currency, AmountsLiveUnderTheUpperCaseKeyAndNeverGoBelowZero) {
    EXPECT_EQ(CurrencyManager::KeyOf(Type::Ticket), "CURRENCY_TICKET");
    Step(); // Start refreshes every item's currency once
    EXPECT_EQ(changes, std::vector<Type>{Type::Ticket});
    manager->AddCurrency(Type::Ticket, 4);
    // The default of -1 tells a missing key apart from a stored amount.
    EXPECT_EQ(engine::Prefs::GetInt(ADataManager::GetKey("CURRENCY_TICKET"), -1), 4);
    struct Case {
        const char* what;
        int start;
        int add;
        int expected;
    };
    // The second case would give 4 - 10 = -6 and is held at 0. The third adds nothing and still
    // has to raise one event.
    const Case cases[] = {{"gain", 4, 3, 7}, {"loss below zero", 4, -10, 0}, {"zero", 0, 0, 0}};
    for (const Case& c : cases) {
        manager->SetCurrency(Type::Ticket, c.start);
        changes.clear();
        manager->AddCurrency(Type::Ticket, c.add);
        EXPECT_EQ(Tickets(), c.expected) << c.what;
        EXPECT_EQ(changes, std::vector<Type>{Type::Ticket}) << c.what;
    }
    manager->SetCurrency(Type::Ticket, 2);
    // Subtracting more than the balance is not refused: 2 - 5 ends at 0. Callers that must not
    // overspend have to ask CanBuy first.
    manager->SubCurrency(Type::Ticket, 5);
    EXPECT_EQ(Tickets(), 0);
    changes.clear();
    manager->SetCurrency(Type::Ticket, 9);
    EXPECT_TRUE(changes.empty()) << "SetCurrency raises nothing";
    // The limit is inclusive: a balance of 9 covers a price of 9 but not one of 10.
    EXPECT_TRUE(manager->CanBuy(Type::Ticket, 9));
    EXPECT_FALSE(manager->CanBuy(Type::Ticket, 10));
}

TEST_F(Currency, ASecondManagerDestroysItselfAndAMissingIconIsLogged) {
    // A Ref is used because the object is expected to disappear during the Step below, and a raw
    // pointer could not report that.
    const engine::Ref<engine::GameObject> second(engine::GameObject::Create("Second"));
    second->AddComponent<CurrencyManager>();
    Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(CurrencyManager::Instance.Get(), manager);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, "A singleton can only be instantiated once!"));
    // Asking for a type without an item gives null and an error in the log, so callers have to
    // cope with a null icon.
    EXPECT_EQ(manager->GetCurrencyIcon(Type::None), nullptr);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error,
                               "There isn't currency item : None on the currency manager component"));
    EXPECT_EQ(manager->GetCurrencyIcon(Type::Ticket), item->iconCurrency);
}

TEST_F(Currency, ExchangeButtonPaysOnlyWhatIsCovered) {
    CurrencyButton* b = MakeButton(CurrencyButton::ObtainableBy::Currency, 5);
    EXPECT_TRUE(b->priceText->gameObject().activeSelf());
    EXPECT_EQ(b->priceText->text(), "5");
    EXPECT_EQ(b->currencyIcon->sprite(), item->iconCurrency);
    EXPECT_FALSE(b->rewardedIcon->gameObject().activeSelf());
    struct Case {
        int start;
        int expected;
    };
    // The button pays 5 tickets for 2 tickets: 3 is too few; 5 leaves 0 and then adds 2.
    for (const Case c : {Case{3, 3}, Case{5, 2}}) {
        // With 3 the click changes nothing. With 5 the price is covered exactly: 5 - 5 + 2 = 2.
        manager->SetCurrency(Type::Ticket, c.start);
        clickable->onClick.Invoke();
        EXPECT_EQ(Tickets(), c.expected) << c.start;
    }
}

TEST_F(Currency, InterstitialAndRewardedButtonsEarnAfterTheirAd) {
    CurrencyButton* inter = MakeButton(CurrencyButton::ObtainableBy::Inter);
    // Saved now, because the next MakeButton call replaces clickable.
    engine::Button* interButton = clickable;
    CurrencyButton* rewarded = MakeButton(CurrencyButton::ObtainableBy::Rewarded);
    engine::Button* rewardedButton = clickable;
    EXPECT_EQ(inter->textValue->text(), "2");
    EXPECT_TRUE(rewarded->rewardedIcon->gameObject().activeSelf());

    interButton->onClick.Invoke();
    Step(4);
    EXPECT_EQ(Tickets(), 2);

    for (bool reward : {false, true}) {
        // The interstitial has already granted 2, so the balance is reset to make each pass start
        // from 0.
        manager->SetCurrency(Type::Ticket, 0);
        mediation->rewardedScript.reward = reward;
        Advance(2.2);
        rewardedButton->onClick.Invoke();
        Step(4);
        EXPECT_EQ(Tickets(), reward ? 2 : 0) << reward;
    }
    // Shows that the ad also ran in the pass without a reward, so the 0 there comes from the
    // refused reward and not from an ad that was never shown.
    EXPECT_GE(mediation->CountCalls("ShowRewarded"), 2);
}

TEST_F(Currency, AReEnabledButtonGrantsOncePerClick) {
    // A price of 0 is covered by an empty balance, so the click needs no tickets to succeed.
    CurrencyButton* b = MakeButton(CurrencyButton::ObtainableBy::Currency, 0);
    // If each enabling added a listener without the disabling removing it, the one click would run
    // four of them and grant 8 instead of 2.
    for (int i = 0; i < 3; ++i) {
        b->SetEnabled(false);
        b->SetEnabled(true);
    }
    manager->SetCurrency(Type::Ticket, 0);
    clickable->onClick.Invoke();
    EXPECT_EQ(Tickets(), 2);
}

TEST_F(Currency, AButtonWithoutAManagerDisablesItself) {
    manager->gameObject().SetActive(false);
    // Destroyed at once so that Instance is already empty when the button wakes. From here on
    // manager and item dangle, so Tickets() must not be called in this test.
    engine::DestroyImmediate(&manager->gameObject());
    ASSERT_FALSE(CurrencyManager::Instance);
    CurrencyButton* b = MakeButton(CurrencyButton::ObtainableBy::Inter);
    EXPECT_FALSE(b->enabled());
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "There is no Currency manager in this scene"));
    clickable->onClick.Invoke(); // nothing listens
}

TEST_F(Currency, DisplaysFormatAndKeepNonNumericLabels) {
    struct Format {
        int amount;
        const char* text;
    };
    // Amounts are padded to two digits and grouped in thousands: 5 gives "05" and 1234 gives
    // "1,234".
    for (const Format f : {Format{0, "00"}, Format{5, "05"}, Format{42, "42"}, Format{1234, "1,234"},
                           Format{1234567, "1,234,567"}})
        EXPECT_EQ(CurrencyDisplay::Format(f.amount), f.text) << f.amount;

    struct Case {
        const char* start;
        const char* after;
    };
    // The rich label is overwritten only when its current text reads as a number, where grouping
    // commas and outer spaces are accepted. "MAX" and "12a" do not qualify and stay. The new text
    // is the plain "1234", without the comma the other label gets.
    const Case cases[] = {{"0", "1234"},  {"1,000", "1234"}, {" 12 ", "1234"},
                          {"MAX", "MAX"}, {"", ""},          {"12a", "12a"}};
    for (const Case& c : cases) {
        engine::GameObject* go = engine::GameObject::Create("Display");
        go->SetActive(false);
        auto* d = go->AddComponent<CurrencyDisplay>();
        d->textDisplay = Child(*go, "Text")->AddComponent<engine::Text>();
        d->tmpDisplay = Child(*go, "Rich")->AddComponent<engine::RichText>();
        d->tmpDisplay->SetText(c.start);
        // SetCurrency raises no event, so the amount has to be in place before the activation
        // below reads it.
        manager->SetCurrency(Type::Ticket, 1234);
        go->SetActive(true); // enabling refreshes
        EXPECT_EQ(d->textDisplay->text(), "1,234") << c.start;
        EXPECT_EQ(d->tmpDisplay->text(), c.after) << '"' << c.start << '"';
        engine::DestroyImmediate(go);
    }
}

TEST_F(Currency, PriceLabelShowsThePriceOrMax) {
    engine::GameObject* go = engine::GameObject::Create("Price");
    go->SetActive(false);
    auto* label = go->AddComponent<CurrencyDisplayAlone>();
    label->tmpDisplay = Child(*go, "Rich")->AddComponent<engine::RichText>();
    label->currencyIcon = Child(*go, "Icon")->AddComponent<engine::Image>();
    go->SetActive(true);
    EXPECT_EQ(label->currencyIcon->sprite(), item->iconCurrency);
    // IsMax and UpdatePriceText undo each other: the first hides the icon along with the price,
    // the second has to bring it back.
    label->IsMax();
    EXPECT_EQ(label->tmpDisplay->text(), "MAX");
    EXPECT_FALSE(label->currencyIcon->gameObject().activeSelf());
    label->UpdatePriceText(30);
    EXPECT_EQ(label->tmpDisplay->text(), "30");
    EXPECT_TRUE(label->currencyIcon->gameObject().activeSelf());
}

} // namespace
} // namespace game_test
