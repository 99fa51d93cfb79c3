#pragma once

#include "sdk/analytics/MaxSdkEventTracking.h"
#include "sdk/core/BaseManager.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class TypeRegistry;
}

namespace Karvex::Corevane {

// Builds one analytics document per application session (opened at start or on return from
// the background, closed when the application goes to the background or quits) and posts it
// to the backend when the session closes. Counts levels, playtime outside full-screen ads, load
// time, frame rates, events, custom events and paid ad impressions.
class AnalyticsManager final : public BaseManager {
public:
    static constexpr int kExecutionOrder = -10;

    // Status of a level record, written by name.
    enum class LevelStatus : int { START = 0, PAUSE = 1, UNPAUSE = 2, WIN = 3, LOSE = 4 };

    // One game or level event record.
    struct GameData {
        int level = 0;
        // The level data as JSON text.
        std::string data = "{}";
        LevelStatus status = LevelStatus::START;
        // Milliseconds.
        int playtime = 0;
    };
    // One custom event.
    struct CustomEvent {
        std::string key;
        int value = 0;
    };
    // One paid ad impression.
    struct AdData {
        float revenue = 0.f;
        std::optional<std::string> country_code;
        std::optional<std::string> currency;
        std::optional<std::string> network_name;
        std::optional<std::string> ad_unit_id;
        std::optional<std::string> network_placement;
        std::optional<std::string> placement;
        std::optional<std::string> creative_id;
    };
    // The attribution result (owned and filled by TenjinManager).
    struct TenjinData {
        bool is_init = false;
        std::optional<std::string> advertising_id;
        std::optional<std::string> ad_network;
        std::optional<std::string> campaign_id;
        std::optional<std::string> campaign_name;
        std::optional<std::string> site_id;
        std::optional<std::string> referrer;
        std::optional<std::string> deferred_deeplink_url;
        bool clicked_tenjin_link = false;
        bool is_first_session = false;
    };
    // Level event records of a session.
    struct LevelsData {
        int nb_start = 0;
        int nb_pause = 0;
        int nb_unpause = 0;
        int nb_win = 0;
        int nb_lose = 0;
        std::vector<std::shared_ptr<GameData>> levels;
    };
    // One session.
    struct SessionData {
        std::string key;
        std::string session_key;
        bool is_first = false;
        bool is_consent_flow_shown = false;
        int consent_flow_status = 0;
        LevelsData levelsData;
        int nb_start = 0;
        int nb_win = 0;
        int nb_lose = 0;
        int nb_pause = 0;
        int nb_unpause = 0;
        int playtime = 0;
        int time_load = 0;
        int time_no_ads = 0;
        int time_ads = 0;
        int fps = 0;
        int fps_no_ads = 0;
        int fps_ads = 0;
        std::optional<std::string> app_tracking_status;
        std::optional<std::string> push_notif_status;
        std::shared_ptr<TenjinData> tenjin;
        std::string bundleID;
        std::string mmp;
        std::string mediation;
        std::string installerName;
        std::string subplatform;
        // Counted events, in first-use order.
        std::vector<std::pair<std::string, int>> events;
        std::vector<CustomEvent> customEvents;
        std::vector<std::shared_ptr<GameData>> games;
        std::vector<std::string> inApps;
        std::vector<AdData> ads_interstitial;
        std::vector<AdData> ads_rewarded;
        std::vector<AdData> ads_banner;
        std::vector<AdData> ads_inapp;
    };
    // The document's root.
    struct AppData {
        std::string device_key;
        int device_platform = 2;
        std::string device_advertising_id;
        std::string device_model;
        std::string device_os_version;
        int device_memory_size = 0;
        int device_processor_count = 0;
        int device_processor_frequency = 0;
        std::string device_processor_type;
        std::string game_key;
        std::string game_version;
        std::string game_ab_testing;
        std::string sdk_version;
        std::unique_ptr<SessionData> session;
    };

    // Logs the session after each change (never in this build).
    static constexpr bool SHOW_DEBUG = false;
    // Number of first frames counted as load time.
    static constexpr int TIME_LOAD_NB = 10;

    // Level start and end (the registry forwards its accepted reports).
    void OnGameStarted(int level = 1);
    void OnGameFinished(bool win, const std::string& data);

    // Adds `amount` to the counted event `key`.
    void AddEvent(const std::string& key, int amount = 1);
    // Appends a custom event (no merging).
    void AddCustomEvent(const std::string& key, int amount = 1);
    // Int keys are not recorded.
    void AddCustomEvent(int key, int amount = 1);
    // Appends a custom event keyed "<group>/<subgroup>/.../<key>".
    void AddCustomEventWithGrouping(const std::string& key, int amount,
                                    const std::vector<std::string>& groupAndSubgroups);

    void InterstitialShow() { AddEvent("interstitial_show"); }
    void InterstitialClick() { AddEvent("interstitial_click"); }
    void RewardedShow() { AddEvent("rewarded_show"); }
    void RewardedClick() { AddEvent("rewarded_click"); }
    void BannerShow() { AddEvent("banner_show"); }
    void BannerClick() { AddEvent("banner_click"); }
    void InappAdShow() { AddEvent("inapp_show"); }
    void InappAdClick() { AddEvent("inapp_click"); }

    void AddInterstitialAdData(const AdData& data);
    void AddRewardedAdData(const AdData& data);
    void AddBannerAdData(const AdData& data);
    void AddInappAdAdData(const AdData& data);

    // The next frame's time is not counted (it spans a full-screen ad or a pause).
    void FullscreenAdClosed() { _skipPlaytimeDelta = true; }
    // Zeroes the load-time and frame-rate sums.
    void ResetPerformanceCounters();

    // Forwards to the mediation SDK's event tracking.
    void SendMaxEventAdRewardedOpportunity();
    void SendMaxEventTutorialFinished();
    void SendMaxEventShopOpen();
    void SendMaxEventVirtualResource(int value, MaxSdkEventTracking::VirtualResourceType resourceType =
                                                    MaxSdkEventTracking::VirtualResourceType::NONE);

    // The session alone as indented JSON.
    std::string GetSessionJson();
    // Logs "DebugSession " + the session when SHOW_DEBUG is set.
    void DebugSession();

    // The whole document as the backend receives it.
    std::string GetAppDataJson();
    // The open session (opened when none is).
    SessionData& GetSession();
    // True while a session is open.
    bool HasSession() const { return _appData.session != nullptr; }

    AnalyticsManager() = default;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(engine::TypeRegistry& registry);

private:
    void BuildAppData();
    void SessionStart();
    void SessionEnd();
    void OnLevelStarted(int level);
    void OnLevelFinished(bool win, const std::string& data);
    static int GetPlaytime(float seconds);
    bool FullscreenAdVisible() const;

    bool _onStart = false;
    AppData _appData;
    std::string _session_key;
    std::shared_ptr<GameData> _gameD;
    std::shared_ptr<GameData> _levelData;
    float _gamePlaytime = 0.f;
    float _levelPlaytime = 0.f;
    float _sessionPlaytime = 0.f;
    bool _skipPlaytimeDelta = false;
    float _timeLoad = 0.f;
    int _timeNb = 0;
    float _fpsNoAdsTime = 0.f;
    int _fpsNoAdsNb = 0;
    float _fpsAdsTime = 0.f;
    int _fpsAdsNb = 0;
};

} // namespace Karvex::Corevane
