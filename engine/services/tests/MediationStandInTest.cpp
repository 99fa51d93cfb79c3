#include "engine/services/AppServices.h"
#include "engine/services/DesktopMediation.h"
#include "engine/services/FakeMediation.h"
#include "engine/testing/EngineTest.h"

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine;

// Records the order of every callback of the fake.
class MediationStandInTest : public engine::testing::EngineTest {
protected:
    MediationStandInTest() {
        auto fake = std::make_unique<FakeMediation>();
        med = fake.get();
        AppServices::Of(engine()).SetMediation(std::move(fake));
        for (auto* kind : {&med->interstitial, &med->rewarded}) {
            // The handlers below capture the tag by value, since this string is gone when the loop
            // iteration ends but they run during later frames.
            const std::string tag = kind == &med->interstitial ? "inter." : "rew.";
            kind->loaded.Add([this, tag](const AdInfo&) { seen.push_back(tag + "loaded"); });
            kind->loadFailed.Add([this, tag](const std::string&, const std::string& e) {
                seen.push_back(tag + "loadFailed " + e);
            });
            kind->displayFailed.Add([this, tag](const AdInfo&, const std::string& e) {
                seen.push_back(tag + "displayFailed " + e);
            });
            kind->displayed.Add([this, tag](const AdInfo&) { seen.push_back(tag + "displayed"); });
            kind->clicked.Add([this, tag](const AdInfo&) { seen.push_back(tag + "clicked"); });
            // Amounts go into their own vector because the string entry only tells that a payment
            // event came.
            kind->revenuePaid.Add([this, tag](const AdInfo& a) {
                revenues.push_back(a.revenue);
                seen.push_back(tag + "revenue");
            });
            kind->rewardReceived.Add([this, tag](const AdInfo&) { seen.push_back(tag + "reward"); });
            kind->hidden.Add([this, tag](const AdInfo&) { seen.push_back(tag + "hidden"); });
        }
    }
    // Not owned: the hub holds the service, so a test that puts another one there must not use
    // this pointer afterwards.
    FakeMediation* med = nullptr;
    std::vector<std::string> seen;
    std::vector<double> revenues;
};

TEST_F(MediationStandInTest, AnswersArriveOnALaterFrameNeverInsideTheCall) {
    MediationConfiguration ready;
    med->initialized.Add([&](const MediationConfiguration& c) { ready = c; });
    med->configuration.countryCode = "FR";
    med->configuration.consentGeography = ConsentGeography::Gdpr;
    med->readyDelay = 1.f;
    med->Initialize();
    // Loading does not wait for initialization: the ad is ready after one step, while the 1 s
    // ready delay is still running.
    med->LoadInterstitial("inter");
    EXPECT_FALSE(med->IsInitialized());
    EXPECT_TRUE(seen.empty());
    Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"inter.loaded"}));
    EXPECT_TRUE(med->IsInterstitialReady("inter"));
    EXPECT_FALSE(med->IsInitialized()) << "ready waits for its delay of real time";
    Advance(1.1);
    EXPECT_TRUE(med->IsInitialized());
    EXPECT_EQ(ready.countryCode, "FR");
    EXPECT_EQ(ready.consentGeography, ConsentGeography::Gdpr);
}

TEST_F(MediationStandInTest, RewardOrderClicksAndNoFillFollowTheScript) {
    struct Case {
        const char* name;
        AdScript script;
        std::vector<std::string> expected;
    };
    AdScript rewardFirst;
    rewardFirst.clicks = 2;
    AdScript rewardLast;
    rewardLast.rewardAfterHidden = true;
    AdScript noReward;
    // Revenue is switched off as well, so the expected sequence goes straight from displayed to
    // hidden.
    noReward.reward = false;
    noReward.paysRevenue = false;
    AdScript displayFails;
    displayFails.displayFails = true;
    const std::vector<Case> cases = {
        {"reward before hidden, two clicks",
         rewardFirst,
         {"rew.loaded", "rew.displayed", "rew.clicked", "rew.clicked", "rew.revenue", "rew.reward",
          "rew.hidden"}},
        {"reward after hidden",
         rewardLast,
         {"rew.loaded", "rew.displayed", "rew.revenue", "rew.hidden", "rew.reward"}},
        {"no reward", noReward, {"rew.loaded", "rew.displayed", "rew.hidden"}},
        {"display failure", displayFails, {"rew.loaded", "rew.displayFailed Ad display failed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the reset, events of earlier rows would stand in front of this row's sequence.
        seen.clear();
        med->rewardedScript = c.script;
        med->LoadRewarded("rew");
        Step();
        med->ShowRewarded("rew");
        EXPECT_FALSE(med->IsRewardedReady("rew")) << "a shown ad is used up";
        // Three frames are enough for the longest sequence here, including a reward that follows
        // hidden.
        Step(3);
        EXPECT_EQ(seen, c.expected);
    }
    seen.clear();
    med->interstitialScript.fill = false;
    med->LoadInterstitial("inter");
    Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"inter.loadFailed No Fill"}));
    // The failed load left nothing to show, so the show is answered with a display failure instead
    // of being dropped.
    med->ShowInterstitial("inter");
    Step();
    EXPECT_EQ(seen.back(), "inter.displayFailed Ad not ready");
}

TEST_F(MediationStandInTest, RevenueAmountsArePassedOnAsTheNetworkSendsThem) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double amount : {6e-5, 0.0, -0.01, nan, std::numeric_limits<double>::infinity()}) {
        med->interstitialScript.revenue = amount;
        med->LoadInterstitial("inter");
        Step();
        med->ShowInterstitial("inter");
        Step(2);
    }
    // The count is what covers 0.0: a zero amount still raises a payment event. NaN never equals
    // itself, hence isnan below, while the finite amounts are compared exactly because they should
    // pass through without arithmetic.
    ASSERT_EQ(revenues.size(), 5u);
    EXPECT_EQ(revenues[0], 6e-5);
    EXPECT_EQ(revenues[2], -0.01);
    EXPECT_TRUE(std::isnan(revenues[3]));
    EXPECT_TRUE(std::isinf(revenues[4]));
}

TEST_F(MediationStandInTest, AnAdKeptOnScreenClosesOnlyWithItsButton) {
    // A negative time on screen turns automatic closing off, so the ad is still showing after 30 s
    // and revenue is still the last event.
    med->interstitialScript.showSeconds = -1;
    med->LoadInterstitial("inter");
    Step();
    med->ShowInterstitial("inter");
    Advance(30);
    ASSERT_TRUE(med->showing().has_value());
    EXPECT_EQ(seen.back(), "inter.revenue");
    med->ShowInterstitial("inter");
    Step();
    EXPECT_EQ(seen.back(), "inter.displayFailed Ad not ready") << "one full-screen ad at a time";
    // CloseAd raises hidden before it returns, so no step is needed here. With nothing on screen
    // it returns false, as the last check shows.
    EXPECT_TRUE(med->CloseAd());
    EXPECT_EQ(seen.back(), "inter.hidden");
    EXPECT_FALSE(med->showing().has_value());
    EXPECT_FALSE(med->CloseAd());
}

TEST_F(MediationStandInTest, DesktopStandInCountsDownAndLogsEachStep) {
    // Clearing the service makes the hub supply its DesktopMediation, which the cast confirms by
    // giving a non-null pointer.
    AppServices::Of(engine()).SetMediation(nullptr);
    auto* desktop = dynamic_cast<DesktopMediation*>(&AppServices::Of(engine()).mediation());
    ASSERT_NE(desktop, nullptr);
    bool hidden = false;
    desktop->interstitial.hidden.Add([&](const AdInfo&) { hidden = true; });
    desktop->LoadInterstitial("inter");
    Advance(1.1);
    desktop->ShowInterstitial("inter");
    // The ad is still up 4.5 s after the show call and gone by 5.5 s, which brackets its countdown
    // without tying the test to an exact frame.
    Advance(4.5);
    ASSERT_TRUE(desktop->showing().has_value());
    EXPECT_FALSE(hidden);
    Advance(1.0);
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(log().Contains(LogLevel::Info, "[Mediation] Displayed inter"));
}

// A delay of a tenth of a second is six frames at 60 per second, early in a run and late in it;
// delays held with fewer digits than the clock land a frame after.
TEST_F(MediationStandInTest, ScriptedDelaysEndOnTheFrameTheyAreOwedTo) {
    const double delay = 0.1;
    struct Case {
        const char* name;
        // Sets the delay, makes the call, and tells whether the answer came.
        std::function<std::function<bool()>()> ask;
    };
    const Case cases[] = {
        {"ready",
         [&] {
             med->readyDelay = delay;
             // The handler stays subscribed after this lambda returns, and the case runs twice.
             // Shared ownership keeps each counter alive for its handler; a captured reference to
             // a local would dangle.
             auto readies = std::make_shared<int>(0);
             med->initialized.Add([readies](const MediationConfiguration&) { ++*readies; });
             med->Initialize();
             return [readies] { return *readies > 0; };
         }},
        {"interstitial load",
         [&] {
             med->interstitialScript.loadDelay = delay;
             // The answer is read as "any event came", so entries left by earlier cases have to go
             // first.
             seen.clear();
             med->LoadInterstitial("inter");
             return [this] { return !seen.empty(); };
         }},
        {"time on screen",
         [&] {
             med->rewardedScript.showSeconds = delay;
             med->LoadRewarded("rew");
             Step();
             med->ShowRewarded("rew");
             Step(); // displayed; the time on screen counts from here
             return [this] { return !med->showing().has_value(); };
         }},
    };
    // The second round starts after 60 * 31 = 1860 more frames, or 31 s at 60 per second, when the
    // clock is larger and rounding has more room to move an answer by a frame.
    for (int lateFrames : {0, 60 * 31}) {
        Step(lateFrames);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (lateFrames > 0 ? " late in the run" : ""));
            const std::function<bool()> answered = c.ask();
            // 0.1 s * 60 = 6 frames: after five the answer must still be missing, and the sixth
            // must bring it.
            Step(5);
            EXPECT_FALSE(answered());
            Step();
            EXPECT_TRUE(answered());
        }
    }
}

} // namespace
