/*
 * Checks the revive popup's countdown, its answers and its rewarded video. The popup is built by
 * hand without the SDK, so a test that needs a video calls SpawnReady before it opens the offer.
 * The callback appends what it receives to a list, which lets the tests check both the value and
 * the number of answers. The time scale is held at 0, so the countdown can only pass if it runs on
 * real time.
 */
#include "game/tests/MenuFixture.h"

#include "engine/core/Time.h"
#include "game/UIRescue.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace game_test {
namespace {

// The revive popup under a caller that holds the time scale at 0 while it shows.
class Rescue : public MenuTest {
protected:
    void SetUp() override {
        engine::GameObject* go = engine::GameObject::Create("UIRescue");
        go->AddComponent<engine::RectTransform>();
        engine::GameObject* gauge = Child(*go, "Gauge");
        gauge->AddComponent<engine::RectTransform>();
        engine::GameObject* number = Child(*go, "Number");
        number->AddComponent<engine::RectTransform>();
        engine::Button* yes = NewButton(*go, "Yes");
        engine::Button* no = NewButton(*go, "NoThanks");
        // Stays inactive while UIRescue is added and filled in, so the component does not wake
        // with its fields still null.
        go->SetActive(false);
        rescue = go->AddComponent<UIRescue>();
        rescue->iGauge = gauge->AddComponent<engine::Image>();
        rescue->tNumber = number->AddComponent<engine::Text>();
        rescue->bYes = yes;
        rescue->bNoThanks = no;
        rescue->adIcon = Child(yes->gameObject(), "Ad");
        engine::Time::RequestTimeScale(this, 0.f);
    }
    // The request is held under this fixture's address and has to be released before the fixture
    // goes away, or the scale of 0 would outlive the test.
    void TearDown() override { engine::Time::ReleaseTimeScale(this); }

    void Open() {
        rescue->Display([this](bool revived) { answers.push_back(revived); });
    }
    std::string Number() const { return rescue->tNumber->text(); }

    UIRescue* rescue = nullptr;
    std::vector<bool> answers;
};

// The popup lasts 5.99 s and shows the whole seconds left: at 0.5 s the remaining 5.49 reads "5",
// and at 5.5 s the remaining 0.49 reads "0".
TEST_F(Rescue, CountsDownOnRealTimeAndDeclinesAtZero) {
    Open();
    EXPECT_EQ(Number(), "5");
    EXPECT_FLOAT_EQ(rescue->iGauge->fillAmount(), 1.f);
    struct Mark {
        double until;
        const char* number;
    };
    double at = 0;
    for (const Mark m :
         {Mark{0.5, "5"}, Mark{1.5, "4"}, Mark{2.5, "3"}, Mark{3.5, "2"}, Mark{4.5, "1"}, Mark{5.5, "0"}}) {
        // The marks count from the opening while Advance takes a duration, hence the difference.
        Advance(m.until - at);
        at = m.until;
        EXPECT_EQ(Number(), m.number) << "at " << m.until << " s";
        EXPECT_TRUE(answers.empty());
    }
    // About 0.08 of the gauge is left here; the tolerance leaves room for the length of a frame.
    EXPECT_NEAR(rescue->iGauge->fillAmount(), (5.99f - 5.5f) / 5.99f, 0.02f);
    Advance(0.55);
    EXPECT_EQ(answers, std::vector<bool>{false}) << "closed with false 5.99 s after it opened";
    EXPECT_FALSE(rescue->gameObject().activeSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 0.f) << "the popup leaves the time scale to its caller";
}

// 8 s is well past the 5.99 s countdown, so only the press can have produced the answer.
TEST_F(Rescue, WithoutLeaveWhenFinishItWaitsAtZero) {
    rescue->leaveWhenFinish = false;
    Open();
    Advance(8);
    EXPECT_EQ(Number(), "0");
    EXPECT_TRUE(answers.empty());
    rescue->bNoThanks->Press();
    EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(Rescue, YesNeedsAReadyVideoAndItsRewardRevivesEvenAfterZero) {
    Open();
    Step();
    EXPECT_FALSE(rescue->bYes->IsInteractable()) << "no SDK, no video";
    rescue->Hide(false);
    // Drops any answer given by closing the first offer, so the list holds only those of the
    // second.
    answers.clear();

    SpawnReady();
    mediation->rewardedScript.showSeconds = 7; // the video outlasts the countdown
    Open();
    Step();
    ASSERT_TRUE(rescue->bYes->IsInteractable());
    rescue->bYes->Press();
    // 6.5 s is past the countdown but short of the 7 s video. The further second ends the video,
    // and its reward gives the single true answer.
    Advance(6.5);
    EXPECT_TRUE(answers.empty()) << "the countdown does not close the popup under the video";
    Advance(1);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(CustomEvents("Reward Rescue"), 1);
    EXPECT_EQ(CustomEvents("CorevaneInternal/RewardedAd/Revive"), 1);
}

// Pressing Yes stops the popup from closing at zero, and a video without a reward does not bring
// that back for the same offer: it waits for No Thanks. The hold belongs to one offer, so the next
// Display must start without it.
TEST_F(Rescue, AFailedVideoKeepsThisOfferOpenButNotTheNextOne) {
    SpawnReady();
    mediation->rewardedScript.reward = false;
    Open();
    Step();
    rescue->bYes->Press();
    Advance(8);
    EXPECT_TRUE(answers.empty()) << "open past the end of the countdown";
    EXPECT_TRUE(rescue->gameObject().activeSelf());
    rescue->bNoThanks->Press();
    EXPECT_EQ(answers, std::vector<bool>{false});

    Open();
    Advance(6.1);
    EXPECT_EQ(answers, (std::vector<bool>{false, false})) << "a new offer closes by itself again";
}

// The first answer uses up the callback, so a later Hide must not deliver another, even with a
// different value.
TEST_F(Rescue, EachOfferAnswersOnce) {
    Open();
    rescue->bNoThanks->Press();
    rescue->Hide(true);
    EXPECT_EQ(answers, std::vector<bool>{false});
}

} // namespace
} // namespace game_test
