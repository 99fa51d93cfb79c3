#include "sdk/ads/tests/MarketingFixture.h"
#include "sdk/storage/ADataManager.h"

using namespace Karvex::Corevane;

namespace {

class AttributionTest : public sdk_test::MarketingTest {
protected:
    // Valid only after the SDK was spawned, since it goes through the registry without null
    // checks.
    TenjinManager* Tenjin() { return KXManager::instance->mmpManager->tenjinManager.Get(); }
};

TEST_F(AttributionTest, ServicesStartOnceTheMediationIsReady) {
    // "True" with a capital exercises the case-insensitive comparison, and campaign_name is left
    // out so that its optional can be checked for staying empty.
    attribution->deeplink = {
        {"ad_network", "unityads"}, {"campaign_id", "c-7"}, {"clicked_tenjin_link", "True"}};
    KXManager* kx = SpawnSdk();
    MmpManager& mmp = *kx->mmpManager.Get();
    int raised = 0;
    // Added after the spawn but before the first step, early enough to count the first Init.
    mmp.OnMmpsInit.Add([&] { ++raised; });
    EXPECT_FALSE(Tenjin()->gameObject().activeSelf()) << "the service waits inactive";
    // The event travels from the data manager through MmpManager to the service, which discards it
    // as _tenjin is still false. That is why the last event check below finds "5_level_reached"
    // alone.
    kx->dataManager->SendAttributionEvent("3_level_reached");
    EXPECT_TRUE(attribution->events().empty()) << "dropped before the SDK instance exists";

    Step(3);
    EXPECT_TRUE(mmp.IsInit());
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(Tenjin()->gameObject().activeSelf());
    // The instance has to exist and the customer id has to be set before Connect, so the order of
    // the first three calls is checked and not just their presence.
    EXPECT_EQ(attribution->calls().at(0), "GetInstance (key set)");
    EXPECT_EQ(attribution->calls().at(1), "SetCustomerUserId " + kx->kxConfig->deviceKey());
    EXPECT_EQ(attribution->calls().at(2), "Connect");
    EXPECT_EQ(attribution->CountCalls("SubscribeToImpressions"), 1);
    const auto& data = *Tenjin()->tenjinData;
    EXPECT_TRUE(data.is_init);
    EXPECT_EQ(data.ad_network, "unityads");
    EXPECT_TRUE(data.clicked_tenjin_link);
    EXPECT_FALSE(data.campaign_name.has_value());

    // The second run raises OnMmpsInit again, but the service returns at its _tenjin check.
    mmp.Init();
    EXPECT_EQ(raised, 2) << "raised on every call";
    EXPECT_EQ(attribution->CountCalls("GetInstance"), 1) << "the SDK is set up once";
    kx->dataManager->SendAttributionEvent("5_level_reached");
    EXPECT_EQ(attribution->events(), std::vector<std::string>{"5_level_reached"});
    EXPECT_FALSE(attribution->impressions().empty()) << "the banner's paid impression reached attribution";
}

TEST_F(AttributionTest, DeepLinkFieldsFillTheResultAndMissingOnesKeepTheirValue) {
    SpawnReady();
    TenjinManager& tenjin = *Tenjin();
    struct Case {
        std::map<std::string, std::string> fields;
        bool clicked;
        bool firstSession;
        std::optional<std::string> referrer;
    };
    // The rows run in order on one object, so an expected value can come from an earlier row. In
    // the second, "yes" turns clicked off while the first-session flag and "ref" remain from the
    // first. In the last, the referrer key is present with empty text and so replaces "ref".
    const Case cases[] = {
        {{{"clicked_tenjin_link", "TRUE"}, {"is_first_session", "true"}, {"referrer", "ref"}},
         true,
         true,
         "ref"},
        {{{"clicked_tenjin_link", "yes"}}, false, true, "ref"},
        {{}, false, true, "ref"},
        {{{"is_first_session", "False"}, {"referrer", ""}}, false, false, ""},
    };
    for (const Case& c : cases) {
        tenjin.OnDeferredDeeplink(c.fields);
        EXPECT_EQ(tenjin.tenjinData->clicked_tenjin_link, c.clicked);
        EXPECT_EQ(tenjin.tenjinData->is_first_session, c.firstSession);
        EXPECT_EQ(tenjin.tenjinData->referrer, c.referrer);
    }
    EXPECT_EQ(session().GetSession().tenjin, tenjin.tenjinData) << "the report carries the same object";
}

TEST_F(AttributionTest, ResumeStartsTheServiceAgainOnlyOnceActive) {
    // The long delay keeps the mediation unready, and thus the service inactive, during the first
    // pause and resume; advancing 101 seconds passes it.
    mediation->readyDelay = 100.f;
    SpawnSdk();
    Step();
    engine().SetPaused(true);
    engine().SetPaused(false);
    EXPECT_EQ(attribution->CountCalls("GetInstance"), 0) << "an inactive service hears no resume";
    EXPECT_FALSE(Tenjin()->hasInstance());
    Advance(101);
    EXPECT_EQ(attribution->CountCalls("GetInstance"), 1);
    // Now the service is active and hears the resume, so it is the _tenjin check that keeps the
    // count at 1.
    engine().SetPaused(true);
    engine().SetPaused(false);
    EXPECT_EQ(attribution->CountCalls("GetInstance"), 1) << "the instance already exists";
}

TEST_F(AttributionTest, WithoutTheServiceSwitchNothingIsAttributedButInitStillFires) {
    auto config = AdsConfig();
    // With the switch off Awake adds no service, so Init loops over an empty list and still raises
    // its event.
    config->MmpTenjin = false;
    KXManager* kx = SpawnSdk(config);
    int raised = 0;
    kx->mmpManager->OnMmpsInit.Add([&] { ++raised; });
    Step(3);
    EXPECT_TRUE(kx->mmpManager->mmps().empty());
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(attribution->calls().empty());
    EXPECT_EQ(session().GetSession().mmp, "");
}

TEST_F(AttributionTest, BucketCodesOfTheAdCounts) {
    SpawnSdk();
    // The counts are the lowest of their buckets, so a threshold moved up by one makes a row fail.
    const std::pair<int, int> inters[] = {{0, 0},  {1, 1},  {5, 2},  {10, 3},
                                          {15, 4}, {20, 5}, {25, 6}, {50, 7}};
    for (auto [count, code] : inters) {
        // Written straight to storage under the key the getter reads, which avoids showing fifty
        // ads.
        Karvex::ADataManager::SetInt("INTERSTITIALS_NB", count);
        EXPECT_EQ(TenjinManager::GetInters(), code) << count;
    }
    const std::pair<int, int> rewards[] = {{0, 0},  {1, 8},   {2, 16},  {3, 24},
                                           {5, 32}, {10, 40}, {15, 48}, {20, 56}};
    for (auto [count, code] : rewards) {
        Karvex::ADataManager::SetInt("REWARDEDS_NB", count);
        EXPECT_EQ(TenjinManager::GetRewards(), code) << count;
    }
}

} // namespace

namespace {

// A mediation ready on the very first frame answers only after every manager that existed when
// it was asked has started, so the launch counted at start is there when attribution comes up.
TEST_F(AttributionTest, AMediationReadyOnTheFirstFrameStillSeesTheLaunchCounted) {
    ASSERT_EQ(mediation->readyDelay, 0.f);
    // With 19 launches stored, this one becomes the 20th, and the event name carries that number.
    Karvex::ADataManager::SetInt("KX_PLAYER_LAUNCH_COUNT", 19);
    KXManager* kx = SpawnSdk();
    Step(3);
    EXPECT_TRUE(kx->mmpManager->IsInit());
    EXPECT_EQ(kx->GetPlayerLaunchCount(), 20);
    // An event sent before the SDK instance exists is dropped, so finding it here shows that it
    // was sent after the start.
    EXPECT_EQ(attribution->events(), std::vector<std::string>{"20_game_launch"});
}

} // namespace
