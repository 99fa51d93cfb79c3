#pragma once

#include "sdk/core/BaseManager.h"

namespace engine {
class TypeRegistry;
}

namespace Karvex::Corevane {

// Starts the social-network SDK when the configuration names an app and sends the
// app-activation event; while its own screens cover the game, the game's time stands still (a
// time-scale request held by the manager).
class FBManager final : public BaseManager {
public:
    // Activates the app once the SDK reports initialised.
    void InitCallback();
    // The SDK hid (false) or showed again (true) the game.
    void OnHideUnity(bool isGameShown);
    // The social SDK was started.
    bool isEnable() const { return _isEnable; }

    FBManager() = default;

    void Awake() override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(engine::TypeRegistry& registry);

private:
    bool _isEnable = false;
};

} // namespace Karvex::Corevane
