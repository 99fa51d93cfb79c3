#pragma once

#include "engine/core/Event.h"
#include "sdk/core/BaseManager.h"

#include <functional>
#include <string>

namespace engine {
class TypeRegistry;
}

namespace Karvex::Corevane {

// Starts the mobile analytics SDK (its dependency check) and tells subscribers how it went;
// also forwards the SDK's parameterless analytics events to it.
class FirebaseManager final : public BaseManager {
public:
    // Outcome of the start.
    enum class InitState : int { NotInit = 1, InitSuccessful = 2, InitFailed = 3 };

    // The dependency check succeeded.
    bool IsInitialized() const { return _initState == InitState::InitSuccessful; }
    // The state (0 until the check has run).
    InitState GetCurrentState() const { return _initState; }
    // Runs `action` with the state once the check is over: later when it has not run yet, at
    // once afterwards when executeIfAlreadyInit is set.
    void OnInitHandling(std::function<void(InitState)> action, bool executeIfAlreadyInit = true);
    // Subscribes to / unsubscribes from the end of the check.
    engine::HandlerId AddOnInitTried(std::function<void(InitState)> action) {
        return _onInitTried.Add(std::move(action));
    }
    void RemoveOnInitTried(engine::HandlerId id) { _onInitTried.Remove(id); }

    FirebaseManager() = default;

    void Awake() override;
    void Start() override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(engine::TypeRegistry& registry);

private:
    void OnDependencies(int status);
    void SendEvent(const std::string& name);

    InitState _initState = static_cast<InitState>(0);
    engine::Event<InitState> _onInitTried;
};

} // namespace Karvex::Corevane
