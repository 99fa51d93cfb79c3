/*
 * Creates the settings window and gives access to it. Awake enters this object in KXManager, picks
 * a template, instantiates it under its own transform and initialises the window found inside.
 * Show relies on that result and logs an error if there is none.
 */
#include "sdk/ui/SettingManager.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectOps.h"
#include "sdk/core/KXManager.h"
#include "sdk/tooling/KxReadOnlyAttribute.h"

namespace Karvex::Corevane {

void SettingManager::Awake() {
    KXManager* kx = kxManager();
    if (kx)
        kx->settingManager = this;
    const KXConfig* config = kx ? kx->kxConfig.get() : nullptr;
    std::shared_ptr<engine::Prefab> prefab = defaultSettingsWindowPrefab;
    // The replacement needs the flag, a template and a root object; if one is missing, the default
    // template is used.
    if (config && config->overrideSettingsWindow && config->newSettingsWindowPrefab &&
        config->newSettingsWindowPrefab->root())
        prefab = config->newSettingsWindowPrefab;
    if (!prefab || !prefab->root()) {
        engine::Log::Error("[Corevane] SettingManager: no settings window template", this);
        return;
    }
    engine::GameObject* made = engine::Instantiate(*prefab->root(), &transform());
    SettingsWindow* window = made ? made->GetComponentInChildren<SettingsWindow>(true) : nullptr;
    if (!window) {
        engine::Log::Error("[Corevane] SettingManager: the settings window template has no SettingsWindow",
                           this);
        return;
    }
    // The reference is stored before Init, so code that Init runs can already reach the window
    // through this manager.
    settingsWindow = window;
    window->Init();
}

// An error in Awake leaves settingsWindow as it was, so an empty reference is reported here rather
// than dereferenced.
void SettingManager::Show() {
    if (SettingsWindow* window = settingsWindow.Get())
        window->Show();
    else
        engine::Log::Error("[Corevane] SettingManager: no settings window to show", this);
}

void SettingManager::Register(engine::TypeRegistry& r) {
    r.Component<SettingManager>("SettingManager")
        .Field("defaultSettingsWindowPrefab", &SettingManager::defaultSettingsWindowPrefab)
        .Field("settingsWindow", &SettingManager::settingsWindow, KxReadOnlyAttribute{});
}

} // namespace Karvex::Corevane
