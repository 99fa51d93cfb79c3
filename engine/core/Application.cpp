/*
 * Answers static queries from two sources: live flags of the current engine's world, and one
 * process-wide ApplicationInfo record held in Facts(). Without a world the application counts as
 * not quitting, not paused and focused. SetInfo should run before code relies on the record.
 */
#include "engine/core/Application.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/detail/World.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace engine {

namespace {
// Process-wide facts; the app fills them once at start-up.
ApplicationInfo& Facts() {
    // Built on first use, so calls during static initialisation find it ready.
    static ApplicationInfo info;
    return info;
}
} // namespace

void Application::Quit() {
    if (Engine* e = Engine::Current())
        e->RequestQuit();
}

bool Application::IsQuitting() {
    auto* w = detail::CurrentWorld();
    return w != nullptr && w->quitting;
}

bool Application::IsPaused() {
    auto* w = detail::CurrentWorld();
    return w != nullptr && w->paused;
}

bool Application::IsFocused() {
    auto* w = detail::CurrentWorld();
    return w == nullptr || w->focused;
}

const std::string& Application::Version() {
    return Facts().version;
}

const std::string& Application::Identifier() {
    return Facts().identifier;
}

const std::string& Application::InstallerName() {
    return Facts().installerName;
}

const std::string& Application::Platform() {
    return Facts().platform;
}

engine::InstallMode Application::InstallMode() {
    return Facts().installMode;
}

bool Application::IsDebugBuild() {
    return Facts().debugBuild;
}

bool Application::IsEditor() {
    return Facts().editor;
}

std::string Application::PersistentDataPath() {
    std::string path = Facts().persistentDataPath;
    if (path.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        // An empty variable counts as unset. With just HOME=/home/u and identifier
        // com.example.app, the path is /home/u/.local/share/com.example.app.
        std::filesystem::path base = (xdg != nullptr && *xdg != '\0') ? std::filesystem::path(xdg)
                                     : (home != nullptr && *home != '\0')
                                         ? std::filesystem::path(home) / ".local" / "share"
                                         : std::filesystem::temp_directory_path();
        path = (base / Facts().identifier).string();
    }
    // The error_code overload reports failure without throwing; the path is logged and still
    // returned, so the folder may not exist.
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec)
        Log::Error("Application: cannot create the data folder '" + path + "': " + ec.message());
    return path;
}

void Application::SetInfo(ApplicationInfo info) {
    // Assigns in place: references handed out earlier stay valid but show the new values.
    Facts() = std::move(info);
}

const ApplicationInfo& Application::Info() {
    return Facts();
}

} // namespace engine
