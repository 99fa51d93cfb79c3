#include "sdk/ads/tests/MarketingFixture.h"
#include "sdk/storage/ADataManager.h"

using namespace Karvex::Corevane;

namespace {

class FirstFrameReadyTest : public sdk_test::MarketingTest {};

// The mediation stand-in is ready on the first frame; its answer must still find the launch
// counted by the manager's start, or a first launch gets the regular interval instead of the
// longer first delay.
TEST_F(FirstFrameReadyTest, TheInterstitialCountdownStartsFromTheCountedLaunch) {
    struct Case {
        const char* name;
        int launchesBefore;
        float expectedDelay;
    };
    const Case cases[] = {
        {"first launch: the first delay", 0, 300.f},
        {"later launch: the interval", 4, 20.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(mediation->readyDelay, 0.f);
        Karvex::ADataManager::SetInt("KX_PLAYER_LAUNCH_COUNT", c.launchesBefore);
        Karvex::ADataManager::SetInt("INTERSTITIALS_NB", 0);
        auto config = AdsConfig();
        config->useCustomFirstInterDelay = true;
        config->firstInterstitialDelay = 300.f;
        config->InterstitialInterval = 20.f;
        KXManager* kx = SpawnSdk(config);
        Step(2);
        ASSERT_TRUE(mediation->IsInitialized());
        EXPECT_EQ(kx->GetPlayerLaunchCount(), c.launchesBefore + 1);
        // Counted down on real time from the frame it was set.
        EXPECT_NEAR(kx->adsManager->delayInterstitial(), c.expectedDelay, 0.1f);
        engine::DestroyImmediate(&kx->gameObject());
        Step();
    }
}

} // namespace
