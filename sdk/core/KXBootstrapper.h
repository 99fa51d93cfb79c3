#pragma once

namespace engine {
class Engine;
}

namespace Karvex::Corevane {

// Creates the SDK's manager object before the first scene loads.
class KXBootstrapper {
public:
    // Adds the start-up hook to `engine`.
    static void Install(engine::Engine& engine);
    // The hook: instantiates the template "KXManager" unless a registry exists, and keeps it
    // across scene loads.
    static void OnStartup();
};

} // namespace Karvex::Corevane
