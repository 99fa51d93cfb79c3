/*
 * Checks the registry through its life: the order in which services register, the yielding of a
 * second copy, the clearing of optional logs, the gating of level reports and the counting of
 * launches. The RegistryTest cases build the manager object in code and run frames with Step,
 * while the bootstrap test boots a whole engine with preferences on disk. Events are recorded into
 * local lists, so a check covers both what was sent and its order. Since one registry lives at a
 * time, loops over cases destroy the old one before the next spawn.
 */
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/Prefs.h"
#include "sdk/core/ABTestingManager.h"
#include "sdk/core/KXBootstrapper.h"
#include "sdk/core/tests/SdkFixture.h"
#include "sdk/haptics/VibrationManager.h"
#include "sdk/i18n/I18nManager.h"
#include "sdk/sound/SoundManager.h"
#include "sdk/storage/ADataManager.h"
#include "sdk/storage/KXDataManager.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <unistd.h>

using namespace Karvex::Corevane;
using Karvex::ADataManager;

namespace {

// Wakes between I18nManager (-14) and SoundManager (-12) and notes what is registered by then.
struct OrderProbe final : engine::Script {
    static constexpr int kExecutionOrder = -13;
    // Static, so the notes can be read without the component and stay after it is gone; a test
    // that wants a clean view clears them itself.
    static inline std::vector<std::string> awakeSeen, startSeen;
    // Entries come in the order of the checks below, not of waking, so the list tells who is
    // registered and not who came first.
    static std::vector<std::string> Seen() {
        std::vector<std::string> out;
        KXManager* kx = KXManager::instance.Get();
        if (!kx)
            return {"no registry"};
        if (kx->dataManager)
            out.push_back("data");
        if (kx->abTestingManager)
            out.push_back("ab");
        if (kx->vibrationManager)
            out.push_back("vibration");
        if (kx->i18nManager)
            out.push_back("i18n");
        if (kx->soundManager)
            out.push_back("sound");
        return out;
    }
    void Awake() override { awakeSeen = Seen(); }
    void Start() override {
        // KXManager (-20) started before: the launch is already counted.
        startSeen = {std::to_string(KXDataManager::GetPlayerLaunchCount())};
    }
};

class RegistryTest : public sdk_test::SdkTest {
protected:
    // Spawn attaches KXManager after these, so even the registry comes last in attach order and
    // must still wake first, at -20.
    KXManager* SpawnAll(std::shared_ptr<KXConfig> config = Config()) {
        // Added in reverse priority: the execution order, not the attach order, must decide.
        return Spawn(std::move(config), [](engine::GameObject& go) {
            go.AddComponent<SoundManager>();
            go.AddComponent<OrderProbe>();
            go.AddComponent<I18nManager>();
            go.AddComponent<VibrationManager>();
            go.AddComponent<ABTestingManager>();
            go.AddComponent<KXDataManager>();
        });
    }
};

TEST_F(RegistryTest, ServicesWakeAndStartInPriorityOrder) {
    KXManager* kx = SpawnAll();
    ASSERT_NE(kx, nullptr);
    // "sound" is missing because SoundManager (-12) wakes after the probe (-13); it is registered
    // once all wakes are done.
    EXPECT_THAT(OrderProbe::awakeSeen, ::testing::ElementsAre("data", "ab", "vibration", "i18n"));
    EXPECT_EQ(BaseManager::KXMANAGER.Get(), kx);
    EXPECT_TRUE(kx->soundManager);
    EXPECT_EQ(ADataManager::GetInt("KX_PLAYER_LAUNCH_COUNT"), 0) << "starts wait for the frame";
    Step();
    EXPECT_THAT(OrderProbe::startSeen, ::testing::ElementsAre("1"));
    EXPECT_TRUE(log().Contains(engine::LogLevel::Info, "[Corevane] KXManager : Initialize !"));
}

TEST_F(RegistryTest, ASecondCopyDestroysItselfAndLeavesTheRegistryAlone) {
    KXManager* first = SpawnAll();
    KXDataManager* data = first->dataManager.Get();
    log().Clear();
    OrderProbe::awakeSeen.clear();
    // The copy reaches Awake with instance already set and destroys its whole object, so this
    // spawn returns the first registry again.
    Spawn(Config(), [&](engine::GameObject& go) {
        go.AddComponent<KXDataManager>();
        go.AddComponent<OrderProbe>();
    });
    Step();
    EXPECT_EQ(KXManager::instance.Get(), first);
    EXPECT_EQ(first->dataManager.Get(), data);
    EXPECT_TRUE(OrderProbe::awakeSeen.empty()) << "the copy's other components never woke";
    EXPECT_FALSE(log().Contains(engine::LogLevel::Info, "Initialize"));
    EXPECT_EQ(engine::FindObjectsByType<KXManager>().size(), 1u);
}

TEST_F(RegistryTest, OptionalLogsAreClearedOutsideTestBuilds) {
    // The debug flag alone keeps the logs in a store build; an ad hoc build without it loses them,
    // while editor and developer builds keep them without it.
    struct Case {
        engine::InstallMode mode;
        bool debug;
        bool cleared;
    } cases[] = {{engine::InstallMode::Editor, false, false},
                 {engine::InstallMode::DeveloperBuild, false, false},
                 {engine::InstallMode::Store, true, false},
                 {engine::InstallMode::Store, false, true},
                 {engine::InstallMode::Adhoc, false, true}};
    for (const auto& c : cases) {
        SetBuild(c.mode, c.debug);
        EXPECT_EQ(KXManager::IsTestBuild(), !c.cleared);
        if (KXManager* old = KXManager::instance.Get())
            engine::DestroyImmediate(&old->gameObject());
        auto config = Config();
        // 6 is CVRequests (2) plus ApplovinMax (4), so clearing has to remove two flags at once.
        config->activeLogs = static_cast<KXLogCategories>(6);
        config->ABDebugLog = true;
        Spawn(config);
        EXPECT_EQ(static_cast<int>(config->activeLogs), c.cleared ? 0 : 6) << static_cast<int>(c.mode);
        EXPECT_EQ(config->ABDebugLog, !c.cleared);
    }
}

TEST_F(RegistryTest, LevelReportsAreGatedByTheRunningLevel) {
    KXManager* kx = SpawnAll();
    std::vector<std::string> reports;
    kx->levelStarted.Add([&](int level) { reports.push_back("start " + std::to_string(level)); });
    kx->levelFinished.Add([&](bool win, const std::string& data) {
        reports.push_back(std::string(win ? "win " : "lose ") + data);
    });
    std::vector<std::string> attribution;
    kx->dataManager->attributionEvent.Add([&](const std::string& e) { attribution.push_back(e); });

    kx->OnGameFinished(true);
    EXPECT_TRUE(reports.empty()) << "no level runs";
    EXPECT_EQ(KXDataManager::GetPlayerGameCount(), 0);

    kx->OnGameStarted(3);
    // Ignored as level 3 is running: no event, no count, and the level stays 3.
    kx->OnGameStarted(4);
    EXPECT_TRUE(kx->HasGameStarted());
    EXPECT_EQ(kx->currentLevel(), 3);
    kx->OnGameFinished(true);
    kx->OnGameFinished(false);
    EXPECT_FALSE(kx->HasGameStarted());
    EXPECT_THAT(reports, ::testing::ElementsAre("start 3", "win {}"));
    EXPECT_THAT(attribution, ::testing::ElementsAre("3_level_reached"));
    EXPECT_EQ(KXDataManager::GetPlayerGameCount(), 1);
    kx->OnGameFinished(true, 12.f);
    EXPECT_EQ(reports.size(), 2u);
}

template <class T>
concept FinishesWith = requires(KXManager& kx, const T& data) {
    // Valid only when overload resolution finds a form: AnalyticsLevelData converts to the
    // optional and float matches the score form, while a string or a shared pointer converts to
    // neither.
    kx.OnGameFinished(true, data);
};
// Data of a type the SDK cannot send must not compile into a call that silently does nothing.
static_assert(FinishesWith<AnalyticsLevelData> && FinishesWith<float>);
static_assert(!FinishesWith<std::string> && !FinishesWith<std::shared_ptr<AnalyticsLevelData>>);

TEST_F(RegistryTest, LevelDataIsSentAsJsonAndBadDataStillFinishesTheLevel) {
    KXManager* kx = SpawnAll();
    std::vector<std::string> reports;
    kx->levelFinished.Add([&](bool win, const std::string& data) {
        reports.push_back(std::string(win ? "win " : "lose ") + data);
    });
    std::vector<std::string> attribution;
    kx->dataManager->attributionEvent.Add([&](const std::string& e) { attribution.push_back(e); });
    // Counted separately from attribution: a lost level counts here too, though it gives no
    // "_level_reached" event.
    int levelsFinished = 0;
    kx->dataManager->analyticsEvent.Add(
        [&](const std::string& e) { levelsFinished += e == "kx_level_finished"; });

    AnalyticsLevelData data;
    data.AddOrUpdateInt("coins", 12).AddOrUpdateString("map", "city");
    auto loop = std::make_shared<AnalyticsLevelData>();
    loop->AddOrUpdateObject("self", loop); // a container inside itself cannot be written
    AnalyticsLevelData cyclic;
    cyclic.AddOrUpdateObject("loop", loop);

    kx->OnGameStarted(3);
    kx->OnGameFinished(true, data);
    kx->OnGameStarted(4);
    kx->OnGameFinished(false, std::nullopt);
    kx->OnGameStarted(5);
    // Writing the cycle throws, and the manager catches it and finishes the level with "{}".
    kx->OnGameFinished(true, cyclic);
    loop->values.clear(); // breaks the cycle so the test leaks nothing

    EXPECT_THAT(reports, ::testing::ElementsAre(R"(win {"coins":12,"map":"city"})", "lose {}", "win {}"));
    // Level 4 was lost, so it is absent; level 5 was won and is sent although its data failed.
    EXPECT_THAT(attribution, ::testing::ElementsAre("3_level_reached", "5_level_reached"));
    EXPECT_EQ(levelsFinished, 3);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error,
                               "Could not generate Json from the data given at the end of level 5"));
    EXPECT_FALSE(kx->HasGameStarted());
}

TEST_F(RegistryTest, LaunchCountInstallDateAndTheTwentiethLaunch) {
    // Start adds one to `before`: 0 becomes launch 1 and sets the install date, 19 becomes launch
    // 20 and marks the milestone. 18 and 20 are the neighbours that must not mark it.
    struct Case {
        int before;
        bool installDate;
        bool launchEvent;
    } cases[] = {
        {0, true, false}, {1, false, false}, {18, false, false}, {19, false, true}, {20, false, false}};
    for (const auto& c : cases) {
        if (KXManager* old = KXManager::instance.Get())
            engine::DestroyImmediate(&old->gameObject());
        // Wiped so that an install date from an earlier case cannot satisfy HasKey; the count is
        // then stored before the spawn because Start reads it.
        ADataManager::DeleteAll(true);
        ADataManager::SetInt("KX_PLAYER_LAUNCH_COUNT", c.before);
        KXManager* kx = Spawn(Config(), [](engine::GameObject& go) { go.AddComponent<KXDataManager>(); });
        std::vector<std::string> sent;
        kx->dataManager->attributionEvent.Add([&](const std::string& e) { sent.push_back(e); });
        Step();
        EXPECT_EQ(kx->GetPlayerLaunchCount(), c.before + 1);
        EXPECT_EQ(kx->IsFirstTimeAppLaunched(), c.before == 0);
        EXPECT_EQ(ADataManager::HasKey("KX_PLAYER_INSTALL_DATE"), c.installDate) << c.before;
        EXPECT_TRUE(sent.empty()) << "not before attribution is ready";
        kx->NotifyMmpsInit();
        // The pending flag is cleared by the first call, so the second sends nothing.
        kx->NotifyMmpsInit();
        EXPECT_EQ(sent,
                  c.launchEvent ? std::vector<std::string>{"20_game_launch"} : std::vector<std::string>{})
            << c.before;
    }
}

TEST(BootstrapTest, TheTemplateBootsOnceAndTheLaunchCountPersistsAcrossRuns) {
    // Each run builds its own engine over the same folder, so the second run finds a stored count
    // of 1 and reaches 2.
    const auto folder =
        std::filesystem::temp_directory_path() / ("kx-sdk-boot-" + std::to_string(::getpid()));
    // Files left behind by an earlier process with the same id would start the count too high.
    std::filesystem::remove_all(folder);
    auto& registry = engine::TypeRegistry::Instance();
    engine::RegisterAudioTypes(registry);
    engine::RegisterServicesTypes(registry);
    engine::RegisterUiTypes(registry);
    RegisterTypes(registry);
    for (int run = 1; run <= 2; ++run) {
        // Declared outside the engine's block, so messages from the shutdown and from destroying
        // the engine are captured too.
        engine::ScopedLogCapture log;
        {
            engine::Engine engine;
            engine::Resources::Install(engine);
            // The SDK boots before any scene; the game's own scene content is not its business.
            engine::SceneManager::SetSceneLoader([](const std::string&, engine::Scene&) { return true; });
            engine.AddSystem(
                std::make_unique<engine::PrefsSystem>(std::make_unique<engine::PreferencesStore>(folder)));
            KXBootstrapper::Install(engine);
            KXBootstrapper::Install(engine); // a second hook finds the registry and does nothing
            ASSERT_TRUE(engine.Boot("Game"));
            engine.RunFrames(3);
            KXManager* kx = KXManager::instance.Get();
            ASSERT_NE(kx, nullptr);
            EXPECT_TRUE(kx->dataManager && kx->abTestingManager && kx->i18nManager && kx->soundManager &&
                        kx->vibrationManager);
            EXPECT_EQ(kx->GetPlayerLaunchCount(), run);
            EXPECT_EQ(kx->i18nManager->GetLanguage().size(), 2u);
            engine.Shutdown();
        }
        int initializes = 0;
        for (const auto& e : log.entries())
            initializes += e.message == "[Corevane] KXManager : Initialize !" ? 1 : 0;
        // Awake logs this line only when no registry is set, so one line in the second run also
        // shows that the first run left none behind.
        EXPECT_EQ(initializes, 1) << "run " << run;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << "run " << run;
    }
    std::filesystem::remove_all(folder);
}

} // namespace
