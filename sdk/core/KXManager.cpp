/*
 * Keeps a single registry object alive across scenes and turns level starts and ends into events,
 * stored counts and attribution reports. Awake claims the static instance, Start counts the
 * launch, and NotifyMmpsInit later sends the milestone that Start marked. The level calls share
 * one flag, so an accepted start is followed by at most one accepted finish, which goes through
 * FinishLevel.
 */
#include "sdk/core/KXManager.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Transform.h"
#include "sdk/analytics/AnalyticsLevelData.h"
#include "sdk/storage/KXDataManager.h"

namespace Karvex::Corevane {

engine::Ref<KXManager> KXManager::instance;

bool KXManager::IsTestBuild() {
    const engine::InstallMode mode = engine::Application::GetInstallMode();
    if (mode == engine::InstallMode::Editor || mode == engine::InstallMode::DeveloperBuild)
        return true;
    return engine::Application::IsDebugBuild();
}

int KXManager::GetPlayerLaunchCount() const {
    return KXDataManager::GetPlayerLaunchCount();
}

bool KXManager::IsFirstTimeAppLaunched() const {
    // Start stores the raised count, so on a first run this is false until Start has run (0) and
    // true afterwards (1).
    return GetPlayerLaunchCount() == 1;
}

void KXManager::Awake() {
    if (instance) {
        // A second copy (a scene holding the template too): the first one stays the registry.
        engine::DestroyImmediate(&gameObject());
        return;
    }
    instance = this;
    SetKxManager(this);
    engine::DontDestroyOnLoad(&transform().root()->gameObject());
    if (!IsTestBuild() && kxConfig) {
        kxConfig->activeLogs = KXLogCategories::None;
        kxConfig->ABDebugLog = false;
    }
    engine::Log::Info("[Corevane] KXManager : Initialize !");
}

void KXManager::Start() {
    const int launches = KXDataManager::GetPlayerLaunchCount() + 1;
    KXDataManager::SetPlayerLaunchCount(launches);
    // Only marked here, because attribution may not be ready yet; with 19 stored, this launch is
    // the 20th.
    if (launches == 20)
        _launchEventPending = true;
    if (launches == 1)
        KXDataManager::SetPlayerInstallDate();
}

void KXManager::NotifyMmpsInit() {
    if (!_launchEventPending)
        return;
    _launchEventPending = false;
    if (KXDataManager* data = dataManager.Get())
        data->SendAttributionEvent("20_game_launch");
}

void KXManager::OnGameStarted(int level) {
    if (_hasGameStarted)
        return;
    _hasGameStarted = true;
    // Listeners run before _currentLevel is stored, so they must take the level from the argument.
    levelStarted.Raise(level);
    KXDataManager::SetPlayerGameCount(KXDataManager::GetPlayerGameCount() + 1);
    _currentLevel = level;
}

void KXManager::OnGameFinished(bool levelComplete) {
    FinishLevel(levelComplete, "{}");
}

void KXManager::OnGameFinished(bool levelComplete, const std::optional<AnalyticsLevelData>& data) {
    // Checked here too, so a finish that would be dropped builds no JSON and logs no error.
    if (!_hasGameStarted)
        return;
    std::string text = "{}";
    if (data) {
        // A failure leaves text at "{}", so the level still finishes.
        try {
            text = data->ToSerializableDictionary().dump();
        } catch (const std::exception&) {
            engine::Log::Error("Could not generate Json from the data given at the end of level " +
                               std::to_string(_currentLevel));
        }
    }
    FinishLevel(levelComplete, text);
}

void KXManager::OnGameFinished(bool /*levelComplete*/, float /*score*/) {}

void KXManager::FinishLevel(bool levelComplete, const std::string& levelData) {
    if (!_hasGameStarted)
        return;
    // Cleared before the event, so a listener that calls finish again is ignored.
    _hasGameStarted = false;
    levelFinished.Raise(levelComplete, levelData);
    if (KXDataManager* data = dataManager.Get())
        data->IncrementLevelPlayed(_currentLevel, levelComplete);
}

void KXManager::OnDestroy() {
    // Destroying a second copy must not clear the first one's registration.
    if (instance.Get() == this) {
        instance = nullptr;
        SetKxManager(nullptr);
    }
    BaseManager::OnDestroy();
}

void KXManager::Register(engine::TypeRegistry& r) {
    // The services read their settings from it.
    r.Component<KXManager>("KXManager").Field("kxConfig", &KXManager::kxConfig).Required();
}

} // namespace Karvex::Corevane
