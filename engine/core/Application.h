#pragma once

#include <string>

namespace engine {

// How the application was installed, as the mobile engine reports it.
enum class InstallMode { Editor, DeveloperBuild, Store, Adhoc, Enterprise, Unknown };

// Facts about the running application, filled by the app at start-up.
struct ApplicationInfo {
    std::string version = "0.0.0";
    std::string identifier = "com.example.app";
    std::string installerName;
    std::string platform = "LinuxPlayer";
    InstallMode installMode = InstallMode::DeveloperBuild;
    bool debugBuild = false;
    bool editor = false;
    std::string persistentDataPath; // empty: derived from XDG_DATA_HOME / HOME and the identifier
};

// Application state of the current engine: quit request, quitting flag, pause and focus, and the
// process-wide ApplicationInfo.
class Application {
public:
    // Asks the engine to stop after the current frame (the loop then calls Engine::Shutdown).
    static void Quit();
    // True from the start of shutdown (quit callbacks, then destruction of everything).
    // Components tell "destroyed outside application quit" from it.
    static bool IsQuitting();
    // True when the application is in the background (Engine::SetPaused).
    static bool IsPaused();
    // True when the application has the focus (Engine::SetFocused).
    static bool IsFocused();
    // Application version text.
    static const std::string& Version();
    // Bundle identifier.
    static const std::string& Identifier();
    // Installer package name (empty when unknown).
    static const std::string& InstallerName();
    // Platform name.
    static const std::string& Platform();
    // Install mode.
    static engine::InstallMode InstallMode();
    static engine::InstallMode GetInstallMode() { return InstallMode(); }
    // The debug-build flag.
    static bool IsDebugBuild();
    // True when running inside the editor (never in this build, unless set).
    static bool IsEditor();
    // Folder for the user's data (created on first use).
    static std::string PersistentDataPath();
    // Replaces the application facts.
    static void SetInfo(ApplicationInfo info);
    // The current facts.
    static const ApplicationInfo& Info();
};

} // namespace engine
