#pragma once

#include "engine/core/Event.h"
#include "sdk/analytics/AnalyticsLevelData.h"
#include "sdk/core/BaseManager.h"
#include "sdk/core/KXConfig.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {
class TypeRegistry;
}

namespace Karvex::Corevane {

class ABTestingManager;
class AdsManager;
class AnalyticsManager;
class FBManager;
class I18nManager;
class MmpManager;
class PushNotificationManager;
class RequestManager;
class SettingManager;
class SoundManager;
class VibrationManager;
class KXDataManager;

// The SDK's registry: one per run, kept across scene loads. Every service registers itself here
// when it wakes; the game reaches the services through KXManager::instance. Also counts launches
// and gates the level start and end reports.
class KXManager final : public BaseManager {
public:
    static constexpr int kExecutionOrder = -20;

    // The single registry (empty before it woke).
    static engine::Ref<KXManager> instance;

    // The SDK configuration (set on the manager template).
    std::shared_ptr<KXConfig> kxConfig;

    // The services, each set by the service when it wakes (empty when not on the template).
    engine::Ref<ABTestingManager> abTestingManager;
    engine::Ref<AdsManager> adsManager;
    engine::Ref<AnalyticsManager> analyticsManager;
    engine::Ref<FBManager> fbManager;
    engine::Ref<I18nManager> i18nManager;
    engine::Ref<MmpManager> mmpManager;
    engine::Ref<PushNotificationManager> pushNotificationManager;
    engine::Ref<RequestManager> requestManager;
    engine::Ref<SettingManager> settingManager;
    engine::Ref<SoundManager> soundManager;
    engine::Ref<VibrationManager> vibrationManager;
    engine::Ref<KXDataManager> dataManager;

    // True while a level runs (between an accepted start and finish).
    bool HasGameStarted() const { return _hasGameStarted; }
    // The level number of the last accepted start.
    int currentLevel() const { return _currentLevel; }

    // Editor or developer build, else the engine's debug flag.
    static bool IsTestBuild();
    // The persisted launch count.
    int GetPlayerLaunchCount() const;
    // True on the first launch.
    bool IsFirstTimeAppLaunched() const;

    // Reports that `level` starts; ignored while a level runs.
    void OnGameStarted(int level);
    // Reports the end of the running level (with the level data "{}"); ignored when none runs.
    void OnGameFinished(bool levelComplete);
    // The same with level data, sent as its JSON ("{}" without data, or when it cannot be written).
    // There is deliberately no form for data of any other type: such a call does not compile.
    void OnGameFinished(bool levelComplete, const std::optional<AnalyticsLevelData>& data);
    // Score form: reports nothing.
    void OnGameFinished(bool levelComplete, float score);

    // Raised on an accepted level start (the session analytics listen).
    engine::Event<int> levelStarted;
    // Raised on an accepted level end with the level data text.
    engine::Event<bool, const std::string&> levelFinished;

    // Called by the attribution manager once its services are ready (runs the pending launch
    // milestone of this run, once).
    void NotifyMmpsInit();
    // True while the launch milestone waits for attribution.
    bool IsLaunchEventPending() const { return _launchEventPending; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(engine::TypeRegistry& registry);

private:
    // Finish with the level data text already made.
    void FinishLevel(bool levelComplete, const std::string& levelData);

    bool _hasGameStarted = false;
    int _currentLevel = 0;
    bool _launchEventPending = false;
};

} // namespace Karvex::Corevane
