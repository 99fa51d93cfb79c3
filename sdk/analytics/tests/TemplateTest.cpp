/*
 * Loads the shipped KXManager prefab instead of building the manager in code, and checks that its
 * references, initial visibility and start-up work together. The order matters: object states are
 * read right after instantiation, and the results of starting only after three frames.
 */
#include "engine/assets/Prefab.h"
#include "sdk/ads/tests/MarketingFixture.h"

#include <fstream>
#include <sstream>

using namespace Karvex::Corevane;

namespace {

class TemplateTest : public sdk_test::MarketingTest {};

// The shipped manager template wires every publishing manager.
TEST_F(TemplateTest, TheManagerTemplateWiresEveryPublishingManager) {
    // A file that cannot be opened leaves the text empty, and parse then throws before the null
    // check is reached.
    std::ifstream in("assets/KXManager.prefab.json");
    std::stringstream text;
    text << in.rdbuf();
    auto prefab = engine::Prefab::FromJson(nlohmann::json::parse(text.str()), "KXManager",
                                           "assets/KXManager.prefab.json", engine::TypeRegistry::Instance());
    ASSERT_NE(prefab, nullptr);
    engine::Instantiate(*prefab->root());
    KXManager* kx = KXManager::instance.Get();
    ASSERT_NE(kx, nullptr);
    EXPECT_TRUE(kx->adsManager && kx->analyticsManager && kx->requestManager && kx->fbManager &&
                kx->mmpManager && kx->pushNotificationManager);
    // Asserted, because the next line dereferences it.
    ASSERT_TRUE(kx->mmpManager->tenjinManager);
    EXPECT_FALSE(kx->mmpManager->tenjinManager->gameObject().activeSelf());
    EXPECT_EQ(kx->adsManager->iBanner->name(), "Banner");
    EXPECT_FALSE(kx->adsManager->iInterstitial->activeSelf()) << "hidden when the manager wakes";
    Step(3);
    EXPECT_TRUE(kx->mmpManager->IsInit()) << "the configured ad units start the mediation and attribution";
    // Each automatic notification in the config must be scheduled once the frames have run.
    EXPECT_EQ(notifications->scheduled().size(), kx->kxConfig->NotificationsAuto.size());
}

} // namespace
