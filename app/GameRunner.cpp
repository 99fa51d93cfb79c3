#include "app/GameRunner.h"

#include "app/AdOverlay.h"
#include "app/InSceneAdOverlay.h"
#include "app/InputLog.h"
#include "app/LensBinder.h"
#include "app/LogFile.h"
#include "app/NavigationTiles.h"
#include "app/ShotLayout.h"
#include "app/ShotTexts.h"
#include "app/TouchPointerSource.h"
#include "app/WindowBridge.h"
#include "app/WindowPump.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/ProjectSettingsFile.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/DefaultAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RealClock.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputRecording.h"
#include "engine/input/InputReplaySource.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/prefs/PrefsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/render/ui/UiDrawer.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "player/Autopilot.h"
#include "sdk/core/KXBootstrapper.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace app {

namespace {

// The pose the screenshot was taken from, so a look at the shot can tell where a point lands.
void LogShotCamera() {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera)
        return;
    const engine::Vector3 p = camera->transform().position();
    const engine::Quaternion q = camera->transform().rotation();
    char text[200];
    std::snprintf(text, sizeof text,
                  "[riot] screenshot camera at (%.4f, %.4f, %.4f) rotation (%.6f, %.6f, %.6f, %.6f) fov %.4f",
                  static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z),
                  static_cast<double>(q.x), static_cast<double>(q.y), static_cast<double>(q.z),
                  static_cast<double>(q.w), static_cast<double>(camera->fieldOfView));
    engine::Log::Info(text);
}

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

// A display to open a window on (X11 or Wayland).
bool DisplayPresent() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0')
            return true;
    return false;
}

// How a session is shown.
enum class Mode { Windowed, Headless, NoDisplay };

// The window, input, UI drawing and ad overlay around the game's systems. False when a window was
// asked for and did not open (nothing has run yet; the caller starts again headless).
bool ConnectScreen(engine::Engine& engine, const AppOptions& options, Mode mode,
                   const engine::InputRecording* replay, engine::RenderSystem*& render) {
    // Frame order: window events, input (and its log line), UI events ... UI layout, then drawing.
    engine.AddSystem(std::make_unique<WindowPump>(engine));
    engine::InputSystem& input = engine::InputSystem::Of(engine);
    engine.AddSystem(std::make_unique<InputLog>());
    if (replay != nullptr)
        input.AddSource(std::make_shared<engine::InputReplaySource>(*replay, input));
    engine::UiSystem* ui = engine::UiSystem::Current();
    engine::RenderOptions ro;
    ro.headless = mode != Mode::Windowed;
    ro.screenshotPath = options.screenshot;
    if (ro.headless) {
        // Headless frames keep the UI's reference screen, so a screenshot shows the layout as designed.
        ro.width = engine::Screen::kDefaultWidth;
        ro.height = engine::Screen::kDefaultHeight;
    }
    if (!engine::RenderSystem::Create(engine, ro, &render))
        return false;
    engine::UiDrawer::Install(engine);
    InSceneAdOverlay::Install(engine);
    AdOverlay* ads = &AdOverlay::Install(engine);
    ui->eventSystem().SetPointerSource(
        std::make_shared<TouchPointerSource>([ads] { return ads->covering(); }));
    engine.AddSystem(std::make_unique<LensBinder>(engine));
    if (engine::Window* window = render->window())
        ConnectWindow(engine, *window);
    return true;
}

// Runs frames: a set number, or in a window until it closes (slowing down while minimised).
void RunLoop(engine::Engine& engine, const AppOptions& options, Mode mode) {
    if (mode != Mode::Windowed) {
        engine.RunFrames(options.frames > 0 ? options.frames : kDefaultHeadlessFrames);
        return;
    }
    for (int frame = 0; !engine.QuitRequested() && (options.frames <= 0 || frame < options.frames); ++frame) {
        engine.Step();
        if (engine::Application::IsPaused())
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// One run of the game; sets `windowFailed` (and runs nothing) when the window did not open.
int RunSession(const AppOptions& options, Mode mode, const engine::InputRecording* replay,
               bool& windowFailed) {
    windowFailed = false;
    const std::filesystem::path data = DataFolder(options);
    engine::ApplicationInfo info;
    info.version = "1.0.0";
    info.identifier = "com.karvex.riotrun";
    info.persistentDataPath = data.string();
    engine::Application::SetInfo(info);

    // Headless runs use the virtual clock so the same seed gives the same run; a window runs on real time.
    engine::EngineOptions engineOptions;
    engineOptions.seed = options.seed;
    if (mode == Mode::Windowed)
        engineOptions.clock = std::make_shared<engine::RealClock>();
    engine::Engine engine(engineOptions);

    engine::Resources::SetRoot(AssetsRoot(options));
    engine::Resources::Install(engine);
    // The first scene's text is read and parsed while the types, systems and SDK start.
    engine::Resources::ReadAheadScene("Game");
    // Before the physics world exists: it starts from the project's gravity and collision matrix.
    engine::ProjectSettingsFile::Apply(engine::Resources::Root());
    Karvex::RegisterAllTypes(engine::TypeRegistry::Instance());
    Karvex::ResetGameStatics();
    engine.AddSystem(std::make_unique<engine::PrefsSystem>(std::make_unique<engine::PreferencesStore>(data)));
    engine.AddSystem(std::make_unique<engine::PhysicsWorld>());
    auto navigation = std::make_unique<engine::NavigationSystem>();
    const auto navigationTiles =
        OpenNavigationTiles(engine::Resources::Root(), !options.bakeNavigationFile.empty());
    navigation->SetTileBake(navigationTiles);
    engine.AddSystem(std::move(navigation));
    engine.AddSystem(std::make_unique<engine::TweenManager>());
    engine::AudioSystem::Of(engine).SetBackend(engine::MakeDefaultAudioBackend(mode != Mode::Windowed));
    Karvex::Corevane::KXBootstrapper::Install(engine);

    engine::RenderSystem* render = nullptr;
    if (!ConnectScreen(engine, options, mode, replay, render)) {
        windowFailed = true;
        return 1;
    }
    std::unique_ptr<engine::InputRecorder> recorder;
    if (!options.recordInputFile.empty())
        recorder = std::make_unique<engine::InputRecorder>(engine::InputSystem::Of(engine));

    // Headless, the autopilot's finger plays the player, unless recorded input does.
    if (mode != Mode::Windowed && replay == nullptr)
        engine::InputSystem::Of(engine).AddSource(std::make_shared<Karvex::Autopilot>());

    std::string shown = mode == Mode::Headless ? "headless" : "no display: headless";
    if (mode == Mode::Windowed)
        shown =
            "window " + std::to_string(render->screenWidth()) + "x" + std::to_string(render->screenHeight());
    engine::Log::Info("[riot] boot: assets " + engine::Resources::Root().string() + ", seed " +
                      std::to_string(options.seed) + ", " + shown);
    if (!engine.Boot("Game")) {
        engine::Log::Error("[riot] the \"Game\" scene could not be loaded");
        return 1;
    }

    RunLoop(engine, options, mode);
    engine::Log::Info("[riot] ran " + std::to_string(engine::Time::FrameCount()) + " frames, " +
                      std::to_string(engine::Time::TimeSinceStart()) + " s of game time");
    int code = 0;
    if (!options.bakeNavigationFile.empty() &&
        !AddNavigationTiles(*navigationTiles, options.bakeNavigationFile))
        code = 1;
    if (recorder) {
        std::string error;
        if (recorder->recording().Write(options.recordInputFile, error)) {
            engine::Log::Info("[riot] recorded " + std::to_string(recorder->recording().events.size()) +
                              " input events to " + options.recordInputFile);
        } else {
            engine::Log::Error("[riot] " + error);
            code = 1;
        }
        recorder.reset();
    }
    if (!options.screenshot.empty()) {
        LogShotCamera();
        LogShotLayout();
        LogShotTexts(render->screenWidth(), render->screenHeight());
    }
    if (!options.screenshot.empty() && !render->SaveScreenshot(options.screenshot)) {
        engine::Log::Error("[riot] the screenshot \"" + options.screenshot + "\" was not written");
        code = 1;
    }
    engine.Shutdown();
    return code;
}

} // namespace

int RunGame(const AppOptions& options) {
    std::unique_ptr<LogFile> logFile;
    if (!options.logFile.empty()) {
        logFile = std::make_unique<LogFile>(options.logFile);
        if (!logFile->ok()) {
            engine::Log::Error("[riot] the log file \"" + options.logFile + "\" could not be opened");
            return 2;
        }
    }
    // A bad input file stops the run before anything starts, so a replay never half-runs.
    std::optional<engine::InputRecording> replay;
    if (!options.inputFile.empty()) {
        try {
            replay = engine::InputRecording::Read(options.inputFile);
        } catch (const engine::AssetError& e) {
            engine::Log::Error(std::string("[riot] ") + e.what());
            return 2;
        }
        engine::Log::Info("[riot] replaying " + std::to_string(replay->events.size()) +
                          " input events from " + options.inputFile);
    }
    const engine::InputRecording* input = replay ? &*replay : nullptr;
    Mode mode = Mode::Headless;
    if (!options.headless)
        mode = DisplayPresent() ? Mode::Windowed : Mode::NoDisplay;
    bool windowFailed = false;
    int code = RunSession(options, mode, input, windowFailed);
    if (windowFailed) {
        engine::Log::Info("[riot] the window did not open: running headless");
        code = RunSession(options, Mode::NoDisplay, input, windowFailed);
    }
    return code;
}

} // namespace app
