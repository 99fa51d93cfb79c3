#include "app/GameRunner.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/DefaultAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/prefs/PrefsSystem.h"
#include "engine/services/ServicesTypes.h"
#include "engine/ui/UiTypes.h"
#include "engine/spline/SplineTypes.h"
#include "engine/tween/TweenManager.h"
#include "sdk/core/CorevaneTypes.h"
#include "sdk/core/KXBootstrapper.h"
#include "tournament/TournamentTypes.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace app {

namespace {

constexpr const char* kAppName = "riot";

std::filesystem::path AssetsRoot(const AppOptions& options) {
    if (!options.assetsDir.empty())
        return options.assetsDir;
    if (const char* env = std::getenv("KX_ASSETS_DIR"); env != nullptr && *env != '\0')
        return env;
    return "assets";
}

std::filesystem::path DataFolder(const AppOptions& options) {
    if (!options.dataDir.empty())
        return options.dataDir;
    return engine::PreferencesStore::DefaultFolder(kAppName);
}

// Every module's serialised types, so content can name them.
void RegisterAllTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
    engine::RegisterPhysicsTypes(registry);
    engine::RegisterAnimationTypes(registry);
    engine::RegisterSplineTypes(registry);
    engine::RegisterAudioTypes(registry);
    engine::RegisterServicesTypes(registry);
    engine::RegisterUiTypes(registry);
    Karvex::Corevane::RegisterTypes(registry);
    Karvex::RegisterTournamentTypes(registry);
}

} // namespace

int RunGame(const AppOptions& options) {
    const std::filesystem::path data = DataFolder(options);
    engine::ApplicationInfo info;
    info.version = "1.0.0";
    info.identifier = "com.karvex.riotrun";
    info.persistentDataPath = data.string();
    engine::Application::SetInfo(info);

    // Headless runs use the virtual clock so the same seed gives the same run.
    engine::EngineOptions engineOptions;
    engineOptions.seed = options.seed;
    engine::Engine engine(engineOptions);

    engine::Resources::SetRoot(AssetsRoot(options));
    engine::Resources::Install(engine);
    RegisterAllTypes();
    engine.AddSystem(std::make_unique<engine::PrefsSystem>(std::make_unique<engine::PreferencesStore>(data)));
    engine.AddSystem(std::make_unique<engine::PhysicsWorld>());
    engine.AddSystem(std::make_unique<engine::NavigationSystem>());
    engine.AddSystem(std::make_unique<engine::TweenManager>());
    engine::AudioSystem::Of(engine).SetBackend(engine::MakeDefaultAudioBackend(options.headless));
    Karvex::Corevane::KXBootstrapper::Install(engine);

    engine::Log::Info("[riot] boot: assets " + engine::Resources::Root().string() + ", seed " +
                      std::to_string(options.seed) +
                      (options.headless ? ", headless" : ", no display: headless"));
    if (!engine.Boot("Game")) {
        engine::Log::Error("[riot] the \"Game\" scene could not be loaded");
        return 1;
    }

    const int frames = options.frames > 0 ? options.frames : kDefaultHeadlessFrames;
    engine.RunFrames(frames);
    engine::Log::Info("[riot] ran " + std::to_string(engine::Time::FrameCount()) + " frames, " +
                      std::to_string(engine::Time::TimeSinceStart()) + " s of game time");
    engine.Shutdown();
    return 0;
}

} // namespace app
