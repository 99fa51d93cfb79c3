/*
 * Runs the ad manager inside a spawned SDK against a simulated mediation, whose scripts decide
 * whether ads fill, fail to display, pay revenue or grant a reward. A typical test prepares
 * configuration and scripts, spawns the SDK, asks for an ad, steps frames so that the simulated ad
 * opens and closes, then checks callbacks, time scale, music, log and analytics. The first
 * interstitial request is refused and only opens the gate, so tests that need an interstitial
 * spend one request on that. They then set the delay override to zero and restart the countdown,
 * because the override counts only from the next restart. Time scale and stored data outlive a
 * manager, so tests that loop over cases put them back or seed them again.
 */
#include "engine/core/Time.h"
#include "sdk/ads/tests/MarketingFixture.h"
#include "sdk/storage/ADataManager.h"

#include <cmath>
#include <limits>
#include <stdexcept>

using namespace Karvex::Corevane;
using engine::LogLevel;

namespace {

// The callbacks built here capture the fixture and write into its members, so results add up over
// a whole test unless the test clears them.
class AdsManagerTest : public sdk_test::MarketingTest {
protected:
    // Counts completed interstitial requests, refused ones included, since a refusal also runs the
    // callback.
    int interDone = 0;
    // One entry per finished rewarded request: the size shows that the callback ran exactly once,
    // the value whether the reward was earned.
    std::vector<bool> rewardedResults;
    std::function<void()> CountInter() {
        return [this] { ++interDone; };
    }
    std::function<void(bool)> CollectRewarded() {
        return [this](bool r) { rewardedResults.push_back(r); };
    }
    // Counts the current session's events with exactly this key. The session is not cleared
    // between the cases of a loop, so callers compare with a running total.
    int CustomEvents(const std::string& key) {
        int n = 0;
        for (const auto& e : session().GetSession().customEvents)
            n += e.key == key ? 1 : 0;
        return n;
    }
    // Also false when there is no music source, so the tests that use it start music first;
    // otherwise a false result would say nothing about resuming.
    bool MusicPaused() {
        engine::AudioSource* music = KXManager::instance->soundManager->GetMusicAudiosource();
        return music && music->isPaused();
    }
};

TEST_F(AdsManagerTest, StartsTheMediationWithTheDeviceAndLogSettings) {
    auto config = AdsConfig();
    // The log category and the build mode are set before the spawn because the mediation receives
    // its log settings while it starts.
    config->activeLogs = KXLogCategories::ApplovinMax;
    SetBuild(engine::InstallMode::DeveloperBuild, true);
    SpawnReady(config);
    EXPECT_EQ(mediation->userId(), config->deviceKey());
    EXPECT_TRUE(mediation->verboseLogging());
    // Extra parameters travel as text, and this one is a negative switch: the string "false"
    // leaves the logs on.
    EXPECT_EQ(mediation->extraParameters().at("disable_all_logs"), "false");
    EXPECT_TRUE(ads().sdkConfiguration().has_value());
    EXPECT_TRUE(ads().isEnableInterstitial());
    EXPECT_TRUE(ads().isEnableRewarded());
    // No ad has been requested by the test yet, so readiness here shows that the manager loads
    // both formats by itself once the mediation is ready.
    EXPECT_TRUE(mediation->IsInterstitialReady("inter-id"));
    EXPECT_TRUE(mediation->IsRewardedReady("rew-id"));
    EXPECT_EQ(mediation->CountCalls("CreateBanner banner-id BottomCenter fixed MY_BANNER_PLACEMENT"), 1);
}

TEST_F(AdsManagerTest, FirstRequestOnlyOpensTheGateAndTheCountdownRunsOnRealTime) {
    SpawnReady();
    ASSERT_FALSE(ads().IsInterstitialAdReady(true)) << "SkipFirstInterCall keeps the gate shut";
    // Same arguments as the next request, yet this one is refused: it runs the callback at once
    // (count 1) and opens the gate. The second is accepted and its callback runs only on close
    // (count 2).
    EXPECT_FALSE(ads().ShowInterstitial(CountInter(), -1, true));
    EXPECT_EQ(interDone, 1);
    EXPECT_TRUE(ads().ShowInterstitial(CountInter(), -1, true));
    EXPECT_EQ(interDone, 1) << "the callback waits for the ad to close";
    Step(3);
    EXPECT_EQ(interDone, 2);
    EXPECT_EQ(mediation->CountCalls("ShowInterstitial"), 1);

    // The next one waits for the 20 s interval, counted on real time even with the game paused.
    Step(2);
    // A scale of zero stops game time, so a countdown fed by scaled time would never finish in the
    // steps below.
    engine::Time::SetTimeScale(0.f);
    EXPECT_FALSE(ads().IsInterstitialAdReady());
    // 19 s of the 20 s interval have passed, so the request is still refused; the further 1.2 s
    // bring the total to 20.2 s and open the way.
    Advance(19);
    EXPECT_FALSE(ads().IsInterstitialAdReady());
    EXPECT_FALSE(ads().ShowInterstitial(CountInter()));
    EXPECT_EQ(interDone, 3) << "a refused request completes at once";
    Advance(1.2);
    EXPECT_TRUE(ads().IsInterstitialAdReady());
}

TEST_F(AdsManagerTest, FirstLaunchDelayNeedsAllFourConditions) {
    struct Case {
        const char* name;
        bool firstLaunch;
        int interstitialsSeen;
        bool configured;
        AdsManager::BooleanOverride overrideUse;
        float firstDelay;
        float delayOverride;
        bool expected;
    };
    using O = AdsManager::BooleanOverride;
    // The first two rows meet all the conditions, the second through the override. The next four
    // each break one condition. The last has a configured delay of 0 but passes, because an
    // override of 45 counts as a delay being set.
    const Case cases[] = {
        {"all hold", true, 0, true, O::NoOverride, 300.f, -1.f, true},
        {"override switches it on", true, 0, false, O::True, 300.f, -1.f, true},
        {"second launch", false, 0, true, O::NoOverride, 300.f, -1.f, false},
        {"an interstitial was seen", true, 1, true, O::NoOverride, 300.f, -1.f, false},
        {"switched off", true, 0, false, O::NoOverride, 300.f, -1.f, false},
        {"no delay set", true, 0, true, O::NoOverride, 0.f, -1.f, false},
        {"delay from the override", true, 0, true, O::NoOverride, 0.f, 45.f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Seeded before the spawn, because the manager's launch is counted on top of it: 0 makes
        // this the first launch, 4 a later one.
        Karvex::ADataManager::SetInt("KX_PLAYER_LAUNCH_COUNT", c.firstLaunch ? 0 : 4);
        Karvex::ADataManager::SetInt("INTERSTITIALS_NB", c.interstitialsSeen);
        auto config = AdsConfig();
        config->useCustomFirstInterDelay = c.configured;
        config->firstInterstitialDelay = c.firstDelay;
        KXManager* kx = SpawnSdk(config);
        Step(); // the launch is counted in the first frame
        AdsManager& a = *kx->adsManager.Get();
        // The overrides are fields of the manager and start neutral on each new instance, so they
        // are set after the spawn and cannot leak into the next case.
        a.useCustomFirstInterDelayOverride = c.overrideUse;
        a.customFirstInterDelayOverride = c.delayOverride;
        EXPECT_EQ(a.ShouldUseFirstInterDelay(), c.expected);
        // Expected lengths are 300 s from the configuration, 45 s from the override in the last
        // row, and the normal 20 s interval wherever the first-launch delay does not apply.
        EXPECT_EQ(a.GetInterstitialDelay(),
                  c.expected ? (c.delayOverride >= 0 ? c.delayOverride : c.firstDelay) : 20.f);
        engine::DestroyImmediate(&kx->gameObject());
        Step();
    }
}

TEST_F(AdsManagerTest, DelayedShowKeepsTheOverlayAndPausesTheMusic) {
    SpawnReady();
    KXManager::instance->soundManager->PlayMusic("RiotMusic");
    ads().ShowInterstitial(); // opens the gate
    // Changing the override does not touch a countdown already running; the restart on the next
    // line picks up the new length of zero.
    ads().delayInterstitialOverride = 0.f;
    ads().ResetInterstitialDelay();
    engine::GameObject* overlay = ads().iInterstitial.Get();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->activeSelf()) << "hidden when the manager wakes";

    EXPECT_TRUE(ads().ShowInterstitial(CountInter(), 0.5f));
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_TRUE(MusicPaused());
    // Checks both sides of the 0.5 s delay: nothing is shown after 0.4 s, and the ad is shown once
    // 0.6 s have passed. Overlay and music pause are already in place during the wait.
    Advance(0.4);
    EXPECT_EQ(mediation->CountCalls("ShowInterstitial"), 0) << "shown after 0.5 s of game time";
    Advance(0.2);
    EXPECT_EQ(mediation->CountCalls("ShowInterstitial"), 1);
    Step(3);
    EXPECT_EQ(interDone, 1);
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_FALSE(MusicPaused());

    EXPECT_TRUE(ads().ShowInterstitial(CountInter()));
    EXPECT_FALSE(overlay->activeSelf()) << "no overlay without a delay";
}

TEST_F(AdsManagerTest, TimeScaleIsHeldAtZeroWhileAnAdShowsOnlyWhenConfigured) {
    for (bool pause : {true, false}) {
        SCOPED_TRACE(pause);
        auto config = AdsConfig();
        config->SetPauseGameDuringAd(pause);
        KXManager* kx = SpawnReady(config);
        // A negative duration keeps the simulated ad open until CloseAd is called, so the state
        // during the ad can be checked for as long as needed.
        mediation->rewardedScript.showSeconds = -1;
        // A base other than 1 tells a proper restore from one that simply resets the scale to 1.
        engine::Time::SetTimeScale(0.5f);
        kx->adsManager->ShowRewarded(CollectRewarded(), "Revive");
        Step(2);
        EXPECT_TRUE(kx->adsManager->IsInterstitialOrRewardedVisible());
        EXPECT_EQ(engine::Time::TimeScale(), pause ? 0.f : 0.5f);
        mediation->CloseAd();
        EXPECT_EQ(engine::Time::TimeScale(), 0.5f);
        EXPECT_FALSE(kx->adsManager->IsInterstitialOrRewardedVisible());
        engine::DestroyImmediate(&kx->gameObject());
        // The time scale is global and survives the manager, so it is put back before the next
        // case.
        engine::Time::SetTimeScale(1.f);
        Step();
    }
}

TEST_F(AdsManagerTest, AnAdLeavesTheOtherTimeScaleWritersAsTheyStandWhenItCloses) {
    // Stand-ins for the game's writers: the revive offer pauses, a dodge slows time down.
    const int revive = 0, slowMotion = 0;
    // The requests are keyed by the addresses of the two constants above; their values play no
    // part.
    struct Case {
        const char* name;
        bool interstitial;
        std::function<void()> before; // while the game runs
        std::function<void()> during; // while the ad shows
        float afterClose;
    };
    // The ad must withdraw its own request rather than write back a scale saved when it opened. In
    // the fourth row a saved value would bring back 0.35 although slow motion ended during the ad;
    // the right result is 1. In the last row it would likewise undo the new base of 0.5.
    const Case cases[] = {
        {"rewarded over the paused revive offer", false,
         [&] { engine::Time::RequestTimeScale(&revive, 0.f); }, nullptr, 0.f},
        {"interstitial over the paused revive offer", true,
         [&] { engine::Time::RequestTimeScale(&revive, 0.f); }, nullptr, 0.f},
        {"slow motion under the ad", false, [&] { engine::Time::RequestTimeScale(&slowMotion, 0.35f); },
         nullptr, 0.35f},
        {"slow motion ending while the ad shows", false,
         [&] { engine::Time::RequestTimeScale(&slowMotion, 0.35f); },
         [&] { engine::Time::ReleaseTimeScale(&slowMotion); }, 1.f},
        {"revive offer closed while the ad shows", false,
         [&] { engine::Time::RequestTimeScale(&revive, 0.f); },
         [&] { engine::Time::ReleaseTimeScale(&revive); }, 1.f},
        {"base changed by the debug window while the ad shows", true, nullptr,
         [] { engine::Time::SetTimeScale(0.5f); }, 0.5f},
    };
    SpawnReady();
    mediation->interstitialScript.showSeconds = -1;
    mediation->rewardedScript.showSeconds = -1;
    ads().ShowInterstitial(); // opens the gate
    ads().delayInterstitialOverride = 0.f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restarts at length zero, so an interstitial row is not held back by the countdown left
        // over from the row before.
        ads().ResetInterstitialDelay();
        if (c.before)
            c.before();
        if (c.interstitial)
            ASSERT_TRUE(ads().ShowInterstitial(CountInter()));
        else
            ASSERT_TRUE(ads().ShowRewarded(CollectRewarded(), "Revive"));
        Step(2);
        ASSERT_TRUE(ads().IsInterstitialOrRewardedVisible());
        EXPECT_EQ(engine::Time::TimeScale(), 0.f);
        if (c.during)
            c.during();
        // Releasing another writer's request or changing the base must not let the game run under
        // the ad.
        EXPECT_EQ(engine::Time::TimeScale(), 0.f) << "the ad still holds the pause";
        mediation->CloseAd();
        EXPECT_FALSE(ads().IsInterstitialOrRewardedVisible());
        EXPECT_EQ(engine::Time::TimeScale(), c.afterClose);
        // Released in each row, held or not, so that a request from one case cannot colour the
        // next.
        engine::Time::ReleaseTimeScale(&revive);
        engine::Time::ReleaseTimeScale(&slowMotion);
        // Compared with the base instead of 1, because the last row has moved the base to 0.5.
        EXPECT_EQ(engine::Time::TimeScale(), engine::Time::BaseTimeScale())
            << "the ad holds nothing after it";
        engine::Time::SetTimeScale(1.f);
        Step(2); // the next ads load
    }
}

// The ad is never closed here. The pause request is global, so if destruction did not release it,
// the game would stay at zero with no manager left to lift it.
TEST_F(AdsManagerTest, TheManagerDestroyedDuringAnAdReleasesThePause) {
    KXManager* kx = SpawnReady();
    mediation->rewardedScript.showSeconds = -1;
    engine::Time::SetTimeScale(0.8f);
    ASSERT_TRUE(ads().ShowRewarded(CollectRewarded(), "Revive"));
    Step(2);
    EXPECT_EQ(engine::Time::TimeScale(), 0.f);
    engine::DestroyImmediate(&kx->gameObject());
    EXPECT_EQ(engine::Time::TimeScale(), 0.8f);
}

TEST_F(AdsManagerTest, RewardedReportsTheRewardAndRecordsTheContextOnce) {
    // Set before the spawn so that the very first load fails and the first case finds nothing
    // loaded.
    mediation->rewardedScript.fill = false;
    SpawnReady();
    struct Case {
        const char* name;
        bool loaded;
        bool reward;
        bool rewardAfterHidden;
        bool expected;
    };
    const Case cases[] = {
        {"nothing loaded", false, true, false, false},
        {"closed without reward", true, false, false, false},
        {"rewarded", true, true, false, true},
        // The reward only counts when the SDK grants it before the video closes.
        {"reward after the close", true, true, true, false},
    };
    const std::string key = "CorevaneInternal/RewardedAd/Revive";
    int expectedEvents = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rewardedResults.clear();
        mediation->rewardedScript.fill = c.loaded;
        mediation->rewardedScript.reward = c.reward;
        mediation->rewardedScript.rewardAfterHidden = c.rewardAfterHidden;
        Advance(2.2); // the failed load retries after 2 s
        EXPECT_EQ(ads().IsRewardedAdReady(), c.loaded);
        EXPECT_EQ(ads().ShowRewarded(CollectRewarded(), "Revive"), c.loaded);
        Step(3);
        // Stops the test when the count is wrong, since the next line reads the first element.
        ASSERT_EQ(rewardedResults.size(), 1u);
        EXPECT_EQ(rewardedResults[0], c.expected);
        // The running total goes 0, 0, 1, 1: only the rewarded case records an event, and a reward
        // arriving after the close adds none.
        expectedEvents += c.expected ? 1 : 0;
        EXPECT_EQ(CustomEvents(key), expectedEvents);
    }
    // A lambda without parameters selects the overload that takes no context, which shows nothing
    // and returns false.
    EXPECT_FALSE(ads().ShowRewarded([]() {}));
}

TEST_F(AdsManagerTest, AThrowingCallbackIsLoggedAfterTheStateIsRestored) {
    SpawnReady();
    KXManager::instance->soundManager->PlayMusic("RiotMusic");
    engine::Time::SetTimeScale(0.8f);
    // Proves that the callback ran; without it the expectations inside could be skipped unnoticed.
    bool checked = false;
    ads().ShowRewarded(
        [&](bool) {
            // Checked inside the callback because the order matters: time scale, visibility and
            // music must be back before game code runs, since that code may throw.
            EXPECT_EQ(engine::Time::TimeScale(), 0.8f);
            EXPECT_FALSE(ads().IsInterstitialOrRewardedVisible());
            EXPECT_FALSE(MusicPaused());
            checked = true;
            throw std::runtime_error("menu gone");
        },
        "HomeBonus");
    Step(3);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(
        log().Contains(LogLevel::Error, "[Corevane - Ads] Error during rewarded end callback: menu gone"));

    ads().ShowInterstitial();
    ads().delayInterstitialOverride = 0.f;
    ads().ResetInterstitialDelay();
    ads().ShowInterstitial([] { throw std::runtime_error("no menu"); });
    Step(3);
    EXPECT_TRUE(
        log().Contains(LogLevel::Error, "[Corevane - Ads] Error during interstitial end callback: no menu"));
    EXPECT_EQ(engine::Time::TimeScale(), 0.8f);

    // Something that is not a std::exception is caught as well.
    ads().ResetInterstitialDelay();
    // An int carries no message, so the log falls back to a fixed text instead of what().
    ads().ShowInterstitial([] { throw 42; });
    Step(3);
    EXPECT_TRUE(log().Contains(LogLevel::Error,
                               "[Corevane - Ads] Error during interstitial end callback: unknown exception"));
}

TEST_F(AdsManagerTest, DisplayFailureSettlesTheCallbackOnceAndUndoesThePause) {
    SpawnReady();
    KXManager::instance->soundManager->PlayMusic("RiotMusic");
    ads().ShowInterstitial();
    ads().delayInterstitialOverride = 0.f;
    ads().ResetInterstitialDelay();
    // Set after the ads have loaded, so both requests below are accepted and return true; the
    // failure arrives only when the ad tries to open.
    mediation->interstitialScript.displayFails = true;
    mediation->rewardedScript.displayFails = true;
    // Loads made during start-up are already in the count, so the check below looks for exactly
    // one more.
    const int loadsBefore = mediation->CountCalls("LoadInterstitial");

    // A delay of 0 still counts as a delay, so the overlay appears, and the failure path has to
    // hide it again.
    EXPECT_TRUE(ads().ShowInterstitial(CountInter(), 0.f));
    EXPECT_TRUE(ads().iInterstitial->activeSelf());
    Step(3);
    EXPECT_EQ(interDone, 1);
    EXPECT_FALSE(ads().iInterstitial->activeSelf());
    EXPECT_FALSE(MusicPaused());
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);
    EXPECT_EQ(mediation->CountCalls("LoadInterstitial"), loadsBefore + 1) << "a new ad is requested";

    EXPECT_TRUE(ads().ShowRewarded(CollectRewarded(), "InGameSkip"));
    Step(3);
    EXPECT_EQ(rewardedResults, std::vector<bool>{false});
    EXPECT_FALSE(MusicPaused());
    // Gives a late second callback the chance to arrive; both counts must stay at one.
    Step(10);
    EXPECT_EQ(interDone, 1);
    EXPECT_EQ(rewardedResults.size(), 1u);
}

TEST_F(AdsManagerTest, RewardedCloseRestartsTheCountdownPerConfigurationAndOverride) {
    using O = AdsManager::BooleanOverride;
    struct Case {
        bool configured;
        O override;
        bool resets;
    };
    // The override decides whenever it is True or False; NoOverride leaves the choice to the
    // configured value.
    const Case cases[] = {{true, O::NoOverride, true},   {true, O::True, true},  {true, O::False, false},
                          {false, O::NoOverride, false}, {false, O::True, true}, {false, O::False, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.configured) + " " + std::to_string(static_cast<int>(c.override)));
        auto config = AdsConfig();
        config->InterstitialInterval = 5.f;
        config->rewardedResetDelay = c.configured;
        KXManager* kx = SpawnReady(config);
        kx->adsManager->rewardedResetDelayOverride = c.override;
        // 6 s outlast the 5 s interval, so the countdown is over before the video. Afterwards a
        // restart leaves almost 5 s and no restart leaves 0 or less, so the limit of 4 separates
        // the two.
        Advance(6);
        ASSERT_LE(kx->adsManager->delayInterstitial(), 0.f);
        // An empty callback is accepted; only the effect of closing on the countdown matters here.
        kx->adsManager->ShowRewarded(nullptr, "HomeBonus");
        Step(3);
        EXPECT_EQ(kx->adsManager->delayInterstitial() > 4.f, c.resets);
        engine::DestroyImmediate(&kx->gameObject());
        Step();
    }
}

TEST_F(AdsManagerTest, WithoutAdUnitsEveryRequestCompletesAtOnce) {
    auto config = Config();
    SpawnReady(config);
    EXPECT_TRUE(log().Contains(LogLevel::Warning, "[Corevane][CONFIG][Ads] not init"));
    EXPECT_EQ(mediation->CountCalls("Initialize"), 0);
    EXPECT_FALSE(ads().ShowInterstitial(CountInter()));
    EXPECT_EQ(interDone, 1);
    EXPECT_FALSE(ads().ShowRewarded(CollectRewarded(), "HomeBonus"));
    EXPECT_EQ(rewardedResults, std::vector<bool>{false});
    // Start-up logs the same warning, so the log is cleared to make sure that the one found next
    // comes from HideBanner.
    log().Clear();
    ads().HideBanner(false);
    EXPECT_TRUE(log().Contains(LogLevel::Warning, "[Corevane][CONFIG][Ads] not init"));
    EXPECT_EQ(attribution->CountCalls("GetInstance"), 0) << "no mediation, no attribution";
}

TEST_F(AdsManagerTest, BannerStripColourFollowsTheConfigurationAndTheOverride) {
    using O = AdsManager::BooleanOverride;
    struct Case {
        bool transparent;
        O override;
        engine::Color expected;
    };
    const engine::Color clear = engine::Color::Clear(), white = engine::Color::White();
    const Case cases[] = {{true, O::NoOverride, clear},  {true, O::True, clear},  {true, O::False, white},
                          {false, O::NoOverride, white}, {false, O::True, clear}, {false, O::False, white}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.transparent) + " " + std::to_string(static_cast<int>(c.override)));
        auto config = AdsConfig();
        config->SetTransparentBannerBackground(c.transparent);
        KXManager* kx = SpawnReady(config);
        AdsManager& a = *kx->adsManager.Get();
        // Checked before the override is set, so this is the configuration's own colour; the later
        // check shows that the setter re-colours the strip at once.
        EXPECT_EQ(a.bannerBackgroundColor(), c.transparent ? clear : white);
        EXPECT_TRUE(mediation->bannerVisible()) << "displayBannerOnStart";
        EXPECT_TRUE(a.iBanner->activeSelf());
        a.SetBannerTransparencyOverride(c.override);
        EXPECT_EQ(a.bannerBackgroundColor(), c.expected);
        a.HideBanner(true);
        EXPECT_FALSE(mediation->bannerVisible());
        EXPECT_FALSE(a.iBanner->activeSelf());
        engine::DestroyImmediate(&kx->gameObject());
        Step();
    }
}

TEST_F(AdsManagerTest, SmallRevenuesArePooledAndUnusableOnesDropped) {
    // The key joins format, network and country: INTER, SimNetwork and US. It matches the
    // simulated interstitials below, so a stored -5 that was kept would swallow their small
    // amounts.
    Karvex::ADataManager::SetString("ASHGROVE_REVENUE", R"([{"Item1":"INTERSimNetworkUS","Item2":-5.0}])");
    // Banner impressions would otherwise add revenue events of their own and upset the counts
    // below.
    mediation->bannerScript.paysRevenue = false;
    SpawnReady();
    EXPECT_TRUE(ads().pooledRevenues().empty()) << "a stored negative amount is not carried on";
    ads().ShowInterstitial();
    ads().delayInterstitialOverride = 0.f;
    ads().ResetInterstitialDelay();
    // A failed assertion in here leaves only the lambda, not the test.
    auto showWith = [&](double revenue) {
        mediation->interstitialScript.revenue = revenue;
        ASSERT_TRUE(ads().ShowInterstitial());
        Step(3);
    };
    const std::string key = "INTERSimNetworkUS";

    showWith(6e-5);
    EXPECT_TRUE(analytics->EventsNamed("ad_impression").empty());
    EXPECT_DOUBLE_EQ(KXDataManager::GetAshgroveRevenue().at(key), 6e-5) << "persisted";
    // The pool now holds 6e-5 + 6e-5 = 1.2e-4, which passes the 1e-4 threshold. One event carries
    // the whole sum, and the key leaves both the memory and the stored copy, so nothing is
    // reported twice.
    showWith(6e-5);
    auto sent = analytics->EventsNamed("ad_impression");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(ads().pooledRevenues().count(key));
    EXPECT_FALSE(KXDataManager::GetAshgroveRevenue().count(key));
    const auto& p = sent[0].parameters;
    // The parameters are read by position below, so their number is settled first.
    ASSERT_EQ(p.size(), 6u);
    EXPECT_EQ(p[0].name, "ad_platform");
    EXPECT_EQ(std::get<std::string>(p[0].value), "AppLovin");
    EXPECT_EQ(std::get<std::string>(p[1].value), "SimNetwork");
    EXPECT_EQ(std::get<std::string>(p[2].value), "inter-id");
    EXPECT_EQ(std::get<std::string>(p[3].value), "INTER");
    EXPECT_DOUBLE_EQ(std::get<double>(p[4].value), 1.2e-4);
    EXPECT_EQ(std::get<std::string>(p[5].value), "USD");

    showWith(1e-4);
    EXPECT_EQ(analytics->EventsNamed("ad_impression").size(), 2u) << "the threshold itself is reported";

    log().Clear();
    // The ads are still shown, but their revenue must stay out of the pool: a NaN would turn each
    // later sum into NaN, which compares false with the threshold and so would never be reported.
    for (double bad :
         {std::numeric_limits<double>::quiet_NaN(), -0.01, std::numeric_limits<double>::infinity()})
        showWith(bad);
    EXPECT_EQ(analytics->EventsNamed("ad_impression").size(), 2u);
    EXPECT_TRUE(ads().pooledRevenues().empty());
    EXPECT_EQ(log().Count(LogLevel::Warning), 3u);
    // The three records are the two of 6e-5 and the one of 1e-4.
    EXPECT_EQ(session().GetSession().ads_interstitial.size(), 3u)
        << "only the usable impressions are recorded";

    // Zero is a usable amount: it passes the check and leaves an entry of 0 in the pool.
    showWith(0.0);
    EXPECT_EQ(ads().pooledRevenues().at(key), 0.0);
}

TEST_F(AdsManagerTest, PrivacyButtonOpensThePageOrTheConsentFlow) {
    mediation->configuration.consentGeography = engine::ConsentGeography::Other;
    SpawnReady();
    ads().DisplayGDPR();
    EXPECT_EQ(links->opened(), std::vector<std::string>{"https://privacy.test/policy"});

    mediation->configuration.consentGeography = engine::ConsentGeography::Gdpr;
    KXManager* kx = KXManager::instance.Get();
    // The manager works from the configuration reported when the mediation became ready, so the
    // new region takes effect through a fresh spawn.
    engine::DestroyImmediate(&kx->gameObject());
    SpawnReady();
    ads().DisplayGDPR();
    Step();
    EXPECT_EQ(mediation->CountCalls("ShowConsentFlow"), 1);
    EXPECT_EQ(links->opened().size(), 1u) << "the flow completed";
    // When the consent flow ends in an error, the privacy page opens as a fallback, which takes
    // the count of opened links from 1 to 2.
    mediation->consentError = "dialog failed";
    ads().DisplayGDPR();
    Step();
    EXPECT_EQ(links->opened().size(), 2u);
}

} // namespace
