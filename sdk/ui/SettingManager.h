#pragma once

#include "engine/assets/Prefab.h"
#include "engine/core/Ref.h"
#include "sdk/core/BaseManager.h"
#include "sdk/ui/SettingsWindow.h"

#include <memory>

namespace engine {
class TypeRegistry;
}

namespace Karvex::Corevane {

// Owns the SDK's settings window: makes it when the manager wakes, from the configuration's
// replacement template when one is set, and shows it when the game asks.
class SettingManager final : public BaseManager {
public:
    static constexpr int kExecutionOrder = -10;

    // The window template used unless the configuration overrides it.
    std::shared_ptr<engine::Prefab> defaultSettingsWindowPrefab;
    // The window made at wake (empty when no template was usable).
    engine::Ref<SettingsWindow> settingsWindow;

    SettingManager() = default;

    // Shows the settings window.
    void Show();

    void Awake() override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(engine::TypeRegistry& registry);
};

} // namespace Karvex::Corevane
