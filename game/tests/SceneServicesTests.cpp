#include "game/tests/GameFixture.h"

#include "engine/assets/Resources.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSettings.h"
#include "engine/services/AppServices.h"
#include "engine/services/RecordingInSceneAds.h"
#include "engine/ui/Button.h"
#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/FontItem.h"
#include "game/FontManager.h"
#include "game/GadsmeManager.h"
#include "game/ManagerQualitySetting.h"
#include "sdk/ads/tests/MarketingFixture.h"
#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/core/KXManager.h"
#include "sdk/i18n/I18nCatalog.h"
#include "sdk/i18n/I18nManager.h"
#include "sdk/i18n/I18nResourcesManager.h"
#include "sdk/storage/KXDataManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace game_test {
namespace {

using Quality = ManagerQualitySetting::Quality;

// The rows sit on both sides of the two limits: a sum of 5001 is Low and 5002 Medium, 10501 is
// still Medium and 10502 High. Different splits of the same sum, such as 3000 + 2002 and 2501 +
// 2501, must give the same quality.
TEST_F(GameTest, QualityFollowsTheSumOfSystemAndGraphicsMemory) {
    struct Case {
        int system, graphics;
        Quality quality;
        int level;
    };
    const Case table[] = {
        {3000, 2002, Quality::Medium, 1}, {6000, 4502, Quality::High, 2},   {2000, 3001, Quality::Low, 0},
        {5251, 5251, Quality::High, 2},   {5250, 5251, Quality::Medium, 1}, {2501, 2501, Quality::Medium, 1},
    };
    for (const Case& c : table) {
        engine::SystemInfo::OverrideSystemMemorySize(c.system);
        engine::SystemInfo::OverrideGraphicsMemorySize(c.graphics);
        // Cleared for each row so that no earlier instance can affect the new component, which
        // picks its quality as it is added.
        ManagerQualitySetting::instance = nullptr;
        engine::GameObject* go = engine::GameObject::Create("Quality");
        auto* q = go->AddComponent<ManagerQualitySetting>();
        EXPECT_EQ(q->currentQuality(), c.quality) << c.system << " + " << c.graphics;
        EXPECT_EQ(engine::RenderSettings::Current().qualityLevel, c.level) << c.system << " + " << c.graphics;
        engine::DestroyImmediate(go);
    }
}

// The order of the levels matters, because the flag is static and outlives each object: 35 leaves
// it off, 45 turns it on, and 30 finds it on and must leave it so.
TEST_F(GameTest, ShaderLevelTurnsTheFlagOnAndNeverOff) {
    ManagerQualitySetting::goodShaderLvl = false;
    for (const auto& [level, expected] : {std::pair{35, false}, std::pair{45, true}, std::pair{30, true}}) {
        engine::SystemInfo::OverrideGraphicsShaderLevel(level);
        engine::GameObject* go = engine::GameObject::Create("Quality");
        go->AddComponent<ManagerQualitySetting>();
        EXPECT_EQ(ManagerQualitySetting::CheckShader(), expected) << level;
        engine::DestroyImmediate(go);
    }
}

TEST_F(GameTest, TheDebugButtonCyclesTheQuality) {
    // 1000 + 1000 is far below the Medium limit, so the cycle starts at Low and the first click
    // gives Medium.
    engine::SystemInfo::OverrideSystemMemorySize(1000);
    engine::SystemInfo::OverrideGraphicsMemorySize(1000);
    engine::GameObject* go = engine::GameObject::Create("Quality");
    // Debug and the button have to be set before the component wakes, so the object is activated
    // only after that.
    go->SetActive(false);
    auto* q = go->AddComponent<ManagerQualitySetting>();
    q->Debug = true;
    auto* button = Child(*go, "Button")->AddComponent<engine::Button>();
    q->ChangeQualityButton = button;
    go->SetActive(true);
    Step();
    for (Quality expected : {Quality::Medium, Quality::High, Quality::Low}) {
        button->onClick.Invoke();
        EXPECT_EQ(q->currentQuality(), expected);
    }
}

// Localisation files in a temporary assets root, with the SDK's localisation manager.
class Fonts : public GameTest {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes running at the same time from sharing,
        // or deleting, each other's files.
        root = std::filesystem::temp_directory_path() / ("kx-fonts-" + std::to_string(::getpid()));
        for (const char* lang : {"EN", "FR", "JA"}) {
            std::filesystem::create_directories(root / "I18n");
            std::ofstream(root / "I18n" / (std::string(lang) + ".json")) << R"({"HELLO": "x"})";
        }
        engine::Resources::SetRoot(root);
        auto catalog = std::make_shared<Corevane::I18nCatalog>();
        catalog->languages = {"EN", "FR", "JA"};
        // The resources manager gets its catalog before the localisation manager is added and
        // pointed at it, so each part is complete when the next one needs it.
        i18n = Spawn(Config(), [&](engine::GameObject& go) {
                   go.AddComponent<Corevane::KXDataManager>();
                   auto* rc = go.AddComponent<Corevane::I18nResourcesManager>();
                   rc->catalog = catalog;
                   go.AddComponent<Corevane::I18nManager>()->i18NResourcesManager = rc;
               })->i18nManager.Get();
        i18n->SetLanguage("EN");
        engine::GameObject* fm = engine::GameObject::Create("FontManager");
        // Inactive until the font setup is in the list, so the manager wakes with it.
        fm->SetActive(false);
        manager = fm->AddComponent<FontManager>();
        manager->fontSetups.push_back({"JA", kMono, kSerif});
        fm->SetActive(true);
        engine::GameObject* label = engine::GameObject::Create("Label");
        // Left inactive for the test to activate, so each test can choose the language, or remove
        // the manager, before the item first runs.
        label->SetActive(false);
        text = label->AddComponent<engine::Text>();
        rich = label->AddComponent<engine::RichText>();
        item = label->AddComponent<FontItem>();
    }
    // The root is reset before the directory is removed, so the resources never point at deleted
    // files.
    void TearDown() override {
        engine::Resources::SetRoot({});
        std::filesystem::remove_all(root);
    }
    std::string TextFont() const { return text->font()->path(); }

    // Two different fonts, so the tests can tell that Text takes the second entry of a setup and
    // RichText the third.
    static constexpr const char* kMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    static constexpr const char* kSerif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
    std::filesystem::path root;
    Corevane::I18nManager* i18n = nullptr;
    FontManager* manager = nullptr;
    engine::Text* text = nullptr;
    engine::RichText* rich = nullptr;
    FontItem* item = nullptr;
};

TEST_F(Fonts, TextsTakeTheLanguagesFontAndGiveItBack) {
    i18n->SetLanguage("JA");
    // Read before the item is activated, because the item then replaces the font.
    const std::string defaultFont = TextFont();
    item->gameObject().SetActive(true);
    Step(); // the first check runs on the first frame
    EXPECT_EQ(item->currentLanguage(), std::optional<std::string>("JA"));
    EXPECT_EQ(TextFont(), kMono);
    EXPECT_EQ(rich->font()->path(), kSerif);
    i18n->SetLanguage("FR"); // no setup: back to the defaults
    // The item looks for a new language about once a second: nothing changes after 0.5 s, and
    // after 1.1 s in all the default fonts are back.
    Advance(0.5);
    EXPECT_EQ(TextFont(), kMono) << "not before the refresh period";
    Advance(0.6);
    EXPECT_EQ(TextFont(), defaultFont);
    EXPECT_EQ(rich->font()->path(), defaultFont);
}

// The item's refresh period runs on scaled time. At scale 0 even 3 s bring no check, and once the
// scale is released 1.1 s is enough for one.
TEST_F(Fonts, APausedGameNoticesNoLanguageChange) {
    item->gameObject().SetActive(true);
    Step();
    ASSERT_EQ(item->currentLanguage(), std::optional<std::string>("EN"));
    engine::Time::RequestTimeScale(this, 0.f);
    i18n->SetLanguage("JA");
    Advance(3.0);
    EXPECT_EQ(item->currentLanguage(), std::optional<std::string>("EN"));
    engine::Time::ReleaseTimeScale(this);
    Advance(1.1);
    EXPECT_EQ(item->currentLanguage(), std::optional<std::string>("JA"));
    EXPECT_EQ(TextFont(), kMono);
}

// JA has a setup in the manager, so the unchanged font can only come from the manager being gone.
// The item must log an error and carry on.
TEST_F(Fonts, WithoutAManagerTheTextsKeepTheirFonts) {
    engine::DestroyImmediate(&manager->gameObject());
    i18n->SetLanguage("JA");
    const std::string before = TextFont();
    item->gameObject().SetActive(true);
    Step();
    EXPECT_EQ(TextFont(), before);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "no FontManager"));
}

// A game scene with the SDK, a recording in-scene ad service and one bridge that has already run
// two frames.
class InSceneAds : public GameTestOf<sdk_test::MarketingTest> {
protected:
    void SetUp() override {
        auto owned = std::make_unique<engine::RecordingInSceneAds>();
        // The pointer is taken before the move hands ownership to the app services; afterwards it
        // only observes. The service is installed before the bridge exists, so the bridge finds
        // it.
        ads = owned.get();
        engine::AppServices::Of(engine()).SetInSceneAds(std::move(owned));
        kx = SpawnReady();
        BuildScene({MapList(MakeMap(MapLayout("Riot")), false)});
        bridge = engine::GameObject::Create("GadsmeManager")->AddComponent<GadsmeManager>();
        Step(2);
    }
    // The session keeps a number per event name; a name that is not there counts as 0.
    int Count(const std::string& key) {
        for (const auto& [k, n] : session().GetSession().events)
            if (k == key)
                return n;
        return 0;
    }

    // Within these tests this member hides the inherited ads() accessor.
    engine::RecordingInSceneAds* ads = nullptr;
    Corevane::KXManager* kx = nullptr;
    GadsmeManager* bridge = nullptr;
};

TEST_F(InSceneAds, TheBridgeStartsTheAdsWithTheGameCamera) {
    EXPECT_TRUE(ads->IsInitialized());
    EXPECT_FALSE(ads->autoCamera());
    std::vector<std::string> setup;
    // Calls that begin with "clicks" are left out, since game state changes switch clicks too and
    // could come between the set-up calls.
    for (const std::string& call : ads->calls())
        if (call.rfind("clicks", 0) != 0)
            setup.push_back(call);
    // Must stop the test when there are fewer than three calls, because begin() + 3 below would
    // run past the end.
    ASSERT_GE(setup.size(), 3u);
    // The test scene's Cam has no camera component and there is no main camera.
    EXPECT_EQ(std::vector<std::string>(setup.begin(), setup.begin() + 3),
              (std::vector<std::string>{"camera none", "auto camera off", "init"}));
    // The Ref turns false once its object is destroyed. A second bridge must remove its own object
    // and leave the first as the instance.
    const engine::Ref<engine::GameObject> second(engine::GameObject::Create("Second"));
    second->AddComponent<GadsmeManager>();
    Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(GadsmeManager::instance.Get(), bridge);
}

TEST_F(InSceneAds, ImpressionsAndClicksReachTheAnalytics) {
    ads->SimulateImpression({"Billboard", 0.0123456789, "FR", "EUR"});
    Step();
    const auto& inapp = session().GetSession().ads_inapp;
    ASSERT_EQ(inapp.size(), 1u);
    // Compared as floats, so the revenue only has to survive to float precision.
    EXPECT_FLOAT_EQ(inapp[0].revenue, 0.0123456789f);
    EXPECT_EQ(inapp[0].country_code, std::optional<std::string>("FR"));
    EXPECT_EQ(inapp[0].currency, std::optional<std::string>("EUR"));
    EXPECT_EQ(Count("inapp_show"), 1);
    // Clicks are allowed only while playing, so the round state is set before the click is
    // simulated.
    game->SetState(Game::States::Playing);
    ads->SimulateClick({"Billboard", "ad"});
    Step();
    EXPECT_EQ(Count("inapp_click"), 1);
}

TEST_F(InSceneAds, ClicksAreAllowedOnlyWhilePlaying) {
    struct Case {
        Game::States state;
        bool clicks;
    };
    // Playing comes first and again after Home, which shows that clicks are switched back on and
    // not just turned off once.
    const Case cases[] = {{Game::States::Playing, true}, {Game::States::WillLose, false},
                          {Game::States::Lose, false},   {Game::States::Home, false},
                          {Game::States::Playing, true}, {Game::States::Win, false}};
    for (const Case& c : cases) {
        game->SetState(c.state);
        EXPECT_EQ(ads->clicksEnabled(), c.clicks) << GameStateName(c.state);
    }
}

} // namespace
} // namespace game_test
