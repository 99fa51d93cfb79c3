/*
 * Gathers what happens while the game runs into one session record and posts the whole document as
 * JSON when the game is paused after Start, or quits. Awake fills the device and game part, which
 * outlives the sessions. GetSession opens a session on demand, so level, event and ad calls may
 * come before Start. Update sums frame times in float counters; SessionEnd turns them into the
 * record's totals, sends the document and drops the session. A level still running is remembered
 * across that gap, so the next session can record that it went on.
 */
#include "sdk/analytics/AnalyticsManager.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/Time.h"
#include "engine/core/Uuid.h"
#include "engine/services/AppServices.h"
#include "sdk/ads/AdsManager.h"
#include "sdk/analytics/AnalyticsJson.h"
#include "sdk/analytics/RequestManager.h"
#include "sdk/attribution/MmpManager.h"
#include "sdk/attribution/TenjinManager.h"
#include "sdk/core/ABTestingManager.h"
#include "sdk/core/KXConfig.h"
#include "sdk/core/KXManager.h"
#include "sdk/notifications/PushNotificationManager.h"
#include "sdk/storage/KXDataManager.h"

#include <cmath>

namespace Karvex::Corevane {

namespace {

// Round half to even, as the backend's other clients round.
int RoundEven(float value) {
    // In the default rounding mode nearbyint takes 2.5 to 2 and 3.5 to 4.
    return static_cast<int>(std::nearbyint(value));
}

// Mean frame rate: 600 frames in 10 seconds give 60. No frames or no time gives 0, which also
// keeps the division away from zero.
int Fps(int frames, float seconds) {
    return frames > 0 && seconds > 0.f ? RoundEven(frames / seconds) : 0;
}

// Null when a manager on the way to the data is absent, so the session can be built without
// attribution.
std::shared_ptr<AnalyticsManager::TenjinData> AttributionData() {
    KXManager* kx = BaseManager::kxManager();
    MmpManager* mmp = kx ? kx->mmpManager.Get() : nullptr;
    TenjinManager* tenjin = mmp ? mmp->tenjinManager.Get() : nullptr;
    return tenjin ? tenjin->tenjinData : nullptr;
}

} // namespace

// Seconds to whole milliseconds. The cast drops the fraction, so 1.2345 becomes 1234.
int AnalyticsManager::GetPlaytime(float seconds) {
    return static_cast<int>(seconds * 1000.f);
}

void AnalyticsManager::Awake() {
    if (KXManager* kx = kxManager()) {
        kx->analyticsManager = this;
        kx->levelStarted.Add(this, &AnalyticsManager::OnLevelStarted);
        kx->levelFinished.Add(this, &AnalyticsManager::OnLevelFinished);
    }
    // Made once here and copied into each session this manager opens, which ties them together;
    // GetSession gives each session its own key besides.
    _session_key = engine::Uuid::NewV4();
    // Built here rather than before the first frame: ad and level events can come earlier.
    BuildAppData();
}

// Runs once, from Awake. If the configuration or the A/B manager is absent then, the fallbacks
// stay for later reports too: the system's device identifier, and empty text for the game key and
// the sample. Only the advertising id is read again, in SessionEnd.
void AnalyticsManager::BuildAppData() {
    KXManager* kx = kxManager();
    const KXConfig* config = kx ? kx->kxConfig.get() : nullptr;
    _appData.device_key = config ? config->deviceKey() : engine::SystemInfo::DeviceUniqueIdentifier();
    _appData.device_platform = 2;
    _appData.device_advertising_id = KXDataManager::GetAdvertisingId();
    _appData.device_model = engine::SystemInfo::DeviceModel();
    _appData.device_os_version = engine::SystemInfo::OperatingSystem();
    _appData.device_memory_size = engine::SystemInfo::SystemMemorySize();
    _appData.device_processor_count = engine::SystemInfo::ProcessorCount();
    _appData.device_processor_frequency = engine::SystemInfo::ProcessorFrequency();
    _appData.device_processor_type = engine::SystemInfo::ProcessorType();
    _appData.game_key = config ? config->gameKxId : "";
    _appData.game_version = engine::Application::Version();
    ABTestingManager* ab = kx ? kx->abTestingManager.Get() : nullptr;
    _appData.game_ab_testing = ab ? ab->GetPlayerSample() : "";
    _appData.sdk_version = KXConfig::VERSION;
}

void AnalyticsManager::Start() {
    SessionStart();
    // Until this is set, a pause callback does not close the session.
    _onStart = true;
}

// The reference is good until SessionEnd destroys the record, so fetch it anew for each use and do
// not store it.
AnalyticsManager::SessionData& AnalyticsManager::GetSession() {
    if (!_appData.session) {
        auto session = std::make_unique<SessionData>();
        // The frame sums belong to one session and start again with it. The game and level clocks
        // are not touched here; OnGameStarted and SessionStart zero those.
        _sessionPlaytime = 0.f;
        _timeLoad = 0.f;
        _timeNb = 0;
        _fpsNoAdsTime = _fpsAdsTime = 0.f;
        _fpsNoAdsNb = _fpsAdsNb = 0;
        session->key = engine::Uuid::NewV4();
        session->session_key = _session_key;
        session->bundleID = engine::Application::Identifier();
        KXManager* kx = kxManager();
        const KXConfig* config = kx ? kx->kxConfig.get() : nullptr;
        session->mmp = config && config->MmpTenjin ? "TENJIN" : "";
        session->mediation = "APPLOVIN";
        session->installerName = engine::Application::InstallerName();
        session->subplatform = "Google";
        if (_gameD)
            session->games.push_back(_gameD);
        _appData.session = std::move(session);
    }
    // Set on each call, not just at opening, so attribution data that turns up after the session
    // was opened still gets into the report.
    _appData.session->tenjin = AttributionData();
    return *_appData.session;
}

void AnalyticsManager::SessionStart() {
    if (!_appData.session) {
        GetSession();
        if (SHOW_DEBUG)
            DebugSession();
    }
    // The level outlived the previous session. Its clock restarts, so a later record holds the
    // time since the last resume: 30 seconds of play, a pause, then 20 seconds and a win give
    // PAUSE with 30000 and WIN with 20000.
    if (_levelData) {
        SessionData& session = GetSession();
        _levelPlaytime = 0.f;
        auto resumed = std::make_shared<GameData>();
        resumed->level = _levelData->level;
        resumed->status = LevelStatus::UNPAUSE;
        session.levelsData.levels.push_back(resumed);
        session.nb_unpause += 1;
        session.levelsData.nb_unpause += 1;
    }
}

void AnalyticsManager::SessionEnd() {
    // With no open session nothing is sent, so a quit straight after a pause does not post a
    // second report.
    if (!_appData.session)
        return;
    _appData.device_advertising_id = KXDataManager::GetAdvertisingId();
    SessionData& s = GetSession();
    s.is_first = KXDataManager::GetPlayerLaunchCount() == 1;
    s.is_consent_flow_shown = false;
    s.consent_flow_status = 0;
    s.playtime = GetPlaytime(_sessionPlaytime);
    // These three are whole seconds, unlike the playtimes, which are milliseconds.
    s.time_load = RoundEven(_timeLoad);
    s.time_ads = RoundEven(_fpsAdsTime);
    s.time_no_ads = RoundEven(_fpsNoAdsTime);
    s.fps = Fps(_fpsAdsNb + _fpsNoAdsNb, _fpsAdsTime + _fpsNoAdsTime);
    s.fps_ads = Fps(_fpsAdsNb, _fpsAdsTime);
    s.fps_no_ads = Fps(_fpsNoAdsNb, _fpsNoAdsTime);
    s.app_tracking_status = "";
    s.push_notif_status = PushNotificationManager::GetStatus();
    // OnGameFinished writes the time, so a 0 here is taken as a game still running. It gets its
    // time so far and keeps the status START.
    if (!s.games.empty() && s.games.back()->playtime == 0)
        s.games.back()->playtime = GetPlaytime(_gamePlaytime);
    if (_levelData) {
        s.nb_pause += 1;
        s.levelsData.nb_pause += 1;
        auto paused = std::make_shared<GameData>();
        paused->level = _levelData->level;
        paused->status = LevelStatus::PAUSE;
        paused->playtime = GetPlaytime(_levelPlaytime);
        s.levelsData.levels.push_back(paused);
    }

    // The text must be built before the session is reset below; afterwards GetAppDataJson would
    // open a fresh session and report that one.
    const std::string json = GetAppDataJson();
    const std::string url = RequestManager::GetUrlEmptyStatic(std::string("analytics/") + "session");
    KXManager* kx = kxManager();
    if (RequestManager* requests = kx ? kx->requestManager.Get() : nullptr)
        requests->SendPost(url, json);
    else if (engine::AppServices* services = engine::AppServices::Current())
        services->http().Post(url, json, {{"Content-Type", "application/json"}});

    // _levelData is kept, since SessionStart needs it to write the UNPAUSE record. The reference s
    // is invalid from here on.
    _appData.session.reset();
    _gameD.reset();
}

void AnalyticsManager::Update() {
    // The whole frame is left out of all sums, load time and frame rates included. The flag covers
    // a single frame.
    if (_skipPlaytimeDelta) {
        _skipPlaytimeDelta = false;
        return;
    }
    // Unscaled time goes on while the time scale is 0, so a halted game still counts as played.
    const float dt = engine::Time::UnscaledDeltaTime();
    const bool adVisible = FullscreenAdVisible();
    if (!adVisible) {
        _sessionPlaytime += dt;
        if (_gameD)
            _gamePlaytime += dt;
        if (_levelData)
            _levelPlaytime += dt;
    }
    // The first ten counted frames go to the load time and stay out of the frame rates; from the
    // eleventh on, a frame goes to the ad or the no-ad pair. Playtime above includes the load
    // frames.
    if (_timeNb < TIME_LOAD_NB) {
        _timeLoad += dt;
        _timeNb += 1;
    } else if (adVisible) {
        _fpsAdsTime += dt;
        _fpsAdsNb += 1;
    } else {
        _fpsNoAdsTime += dt;
        _fpsNoAdsNb += 1;
    }
}

bool AnalyticsManager::FullscreenAdVisible() const {
    KXManager* kx = kxManager();
    AdsManager* ads = kx ? kx->adsManager.Get() : nullptr;
    return ads && ads->IsInterstitialOrRewardedVisible();
}

void AnalyticsManager::OnApplicationPause(bool paused) {
    if (paused) {
        if (_onStart)
            SessionEnd();
        return;
    }
    SessionStart();
    _skipPlaytimeDelta = true;
}

void AnalyticsManager::OnApplicationQuit() {
    BaseManager::OnApplicationQuit();
    SessionEnd();
}

void AnalyticsManager::OnLevelStarted(int level) {
    OnGameStarted(level);
}

void AnalyticsManager::OnLevelFinished(bool win, const std::string& data) {
    OnGameFinished(win, data);
}

void AnalyticsManager::OnGameStarted(int level) {
    SessionData& session = GetSession();
    // A game replaced before it finished gets its time here, before the clock is zeroed. It keeps
    // the status START and stays counted in nb_start.
    if (_gameD)
        _gameD->playtime = GetPlaytime(_gamePlaytime);
    // The games list shares this record, so OnGameFinished edits the entry in place. The level
    // list is a log instead: its START entry stays as it is and later steps are appended as new
    // records.
    _gameD = std::make_shared<GameData>();
    _gameD->level = level;
    _gamePlaytime = 0.f;
    _levelPlaytime = 0.f;
    session.games.push_back(_gameD);
    session.nb_start += 1;
    _levelData = std::make_shared<GameData>();
    _levelData->level = level;
    session.levelsData.levels.push_back(_levelData);
    session.levelsData.nb_start += 1;
}

// The two halves are independent because SessionEnd drops _gameD but keeps _levelData: a level
// finished after a resume adds only the level record. With neither set, no record is written.
void AnalyticsManager::OnGameFinished(bool win, const std::string& data) {
    SessionData& session = GetSession();
    if (_gameD) {
        _gameD->data = data;
        _gameD->playtime = GetPlaytime(_gamePlaytime);
        // This counter holds games begun and not yet finished: three starts and two finishes leave
        // 1. levelsData.nb_start is not lowered.
        session.nb_start -= 1;
        _gameD->status = win ? LevelStatus::WIN : LevelStatus::LOSE;
        (win ? session.nb_win : session.nb_lose) += 1;
        _gameD.reset();
    }
    if (_levelData) {
        auto finished = std::make_shared<GameData>();
        finished->level = _levelData->level;
        finished->data = data;
        finished->playtime = GetPlaytime(_levelPlaytime);
        finished->status = win ? LevelStatus::WIN : LevelStatus::LOSE;
        session.levelsData.levels.push_back(finished);
        (win ? session.levelsData.nb_win : session.levelsData.nb_lose) += 1;
        _levelData.reset();
    }
}

// Repeats are merged by a linear search: "banner_show" added twice is one entry with the count 2.
void AnalyticsManager::AddEvent(const std::string& key, int amount) {
    SessionData& session = GetSession();
    for (auto& [name, count] : session.events)
        if (name == key) {
            count += amount;
            return;
        }
    session.events.emplace_back(key, amount);
}

void AnalyticsManager::AddCustomEvent(const std::string& key, int amount) {
    GetSession().customEvents.push_back({key, amount});
}

void AnalyticsManager::AddCustomEvent(int, int) {}

void AnalyticsManager::AddCustomEventWithGrouping(const std::string& key, int amount,
                                                  const std::vector<std::string>& groupAndSubgroups) {
    // The groups "shop" and "gems" with the key "buy" give "shop/gems/buy"; an empty list leaves
    // the key as it is.
    std::string full;
    for (const auto& group : groupAndSubgroups)
        full += group + "/";
    AddCustomEvent(full + key, amount);
}

// Like the other ad calls below, this opens a session when none is open, so an impression reported
// between sessions goes into the next report.
void AnalyticsManager::AddInterstitialAdData(const AdData& data) {
    GetSession().ads_interstitial.push_back(data);
}
void AnalyticsManager::AddRewardedAdData(const AdData& data) {
    GetSession().ads_rewarded.push_back(data);
}
void AnalyticsManager::AddBannerAdData(const AdData& data) {
    GetSession().ads_banner.push_back(data);
}
void AnalyticsManager::AddInappAdAdData(const AdData& data) {
    GetSession().ads_inapp.push_back(data);
}

// The next ten frames then count as load time again. Playtimes are left alone.
void AnalyticsManager::ResetPerformanceCounters() {
    _timeLoad = 0.f;
    _timeNb = 0;
    _fpsNoAdsTime = _fpsAdsTime = 0.f;
    _fpsNoAdsNb = _fpsAdsNb = 0;
}

void AnalyticsManager::SendMaxEventAdRewardedOpportunity() {
    MaxSdkEventTracking::SendMaxEventAdRewardedOpportunity();
}
void AnalyticsManager::SendMaxEventTutorialFinished() {
    MaxSdkEventTracking::SendMaxEventTutorialFinished();
}
void AnalyticsManager::SendMaxEventShopOpen() {
    MaxSdkEventTracking::SendMaxEventShopOpen();
}
void AnalyticsManager::SendMaxEventVirtualResource(int value,
                                                   MaxSdkEventTracking::VirtualResourceType resourceType) {
    MaxSdkEventTracking::SendMaxEventVirtualResource(value, resourceType);
}

// Not a pure read: it opens a session when none is open.
std::string AnalyticsManager::GetSessionJson() {
    return AnalyticsJson::ToJson(GetSession()).dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string AnalyticsManager::GetAppDataJson() {
    // Makes sure the document has a session and the current attribution data before it is written
    // out.
    GetSession();
    // Bad bytes in a device text must not cost the whole report.
    return AnalyticsJson::ToJson(_appData).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void AnalyticsManager::DebugSession() {
    if (SHOW_DEBUG)
        engine::Log::Info("DebugSession " + GetSessionJson());
}

void AnalyticsManager::Register(engine::TypeRegistry& r) {
    r.Component<AnalyticsManager>("AnalyticsManager");
}

} // namespace Karvex::Corevane
