/*
 * Shows interstitials, rewarded videos and a banner through the mediation service, and passes what
 * happens to analytics, saved data and the caller. Awake subscribes and starts the service; once
 * it reports ready, each format is set up, which registers its handlers and requests its first ad
 * or creates the banner. A show request stores the caller's callback, and the hidden or
 * display-failed handler later lifts the pause, resumes the music, reloads and runs that callback.
 * Interstitials are also held back by a countdown that Update lowers. Revenue events are filtered,
 * then pooled until they are large enough to log.
 */
#include "sdk/ads/AdsManager.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/AppServices.h"
#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/analytics/KXServiceSettings.h"
#include "sdk/attribution/MmpManager.h"
#include "sdk/core/KXConfig.h"
#include "sdk/core/KXManager.h"
#include "sdk/sound/SoundManager.h"
#include "sdk/storage/KXDataManager.h"

#include <cmath>

namespace Karvex::Corevane {

// Shared by all instances. DisplayGDPR opens it outside the GDPR region and also when the consent
// flow reports an error.
std::string AdsManager::DATA_PRIVACY_URL;

namespace {

const char* kLogPrefix = "[Corevane - Ads] ";

// Looks the service up on each call and does not check Current(), so the app services must exist
// before any ad code runs.
engine::MediationService& Mediation() {
    return engine::AppServices::Current()->mediation();
}

// Null when there is no manager or it has no analytics. Callers test the result, so ads go on
// working without it.
AnalyticsManager* Analytics() {
    KXManager* kx = BaseManager::kxManager();
    return kx ? kx->analyticsManager.Get() : nullptr;
}

SoundManager* Sound() {
    KXManager* kx = BaseManager::kxManager();
    return kx ? kx->soundManager.Get() : nullptr;
}

// Revenue is narrowed to float for this record alone; ReportRevenue adds up the original double.
// The country stays empty until the service has delivered its configuration.
AnalyticsManager::AdData ToAdData(const engine::AdInfo& info,
                                  const std::optional<engine::MediationConfiguration>& sdk) {
    AnalyticsManager::AdData d;
    d.revenue = static_cast<float>(info.revenue);
    d.country_code = sdk ? sdk->countryCode : std::string();
    d.network_name = info.networkName;
    d.ad_unit_id = info.adUnitId;
    d.network_placement = info.networkPlacement;
    d.placement = info.placement;
    d.creative_id = info.creativeId;
    return d;
}

} // namespace

// The pointer is borrowed from the manager, which keeps ownership, and is null when no manager
// exists.
const KXConfig* AdsManager::Config() const {
    KXManager* kx = kxManager();
    return kx ? kx->kxConfig.get() : nullptr;
}

// An empty key, whether from the config or from having no config, switches the format off: its
// setup function returns before enabling anything.
std::string AdsManager::GetInterstitialKey() const {
    return Config() ? Config()->AndroidInterstitial : "";
}
std::string AdsManager::GetRewardedKey() const {
    return Config() ? Config()->AndroidRewarded : "";
}
std::string AdsManager::GetBannerKey() const {
    return Config() ? Config()->AndroidBanner : "";
}

// The overlays are optional, so a reference that resolves to nothing is ignored.
void AdsManager::SetOverlay(const engine::Ref<engine::GameObject>& overlay, bool visible) {
    if (engine::GameObject* go = overlay.Get())
        go->SetActive(visible);
}

void AdsManager::Awake() {
    if (KXManager* kx = kxManager())
        kx->adsManager = this;
    KXServiceSettings::Apply();
    SetOverlay(iBanner, false);
    SetOverlay(iInterstitial, false);
    const KXConfig* config = Config();
    // With SkipFirstInterCall set, the first interstitial request is refused. That refusal sets
    // the flag to true, so later requests can succeed.
    _canDisplayInterstitial = !(config && config->SkipFirstInterCall());
    // One key is enough to go on. With none, the method returns before subscribing, so no format
    // is set up from here.
    if (!config || (GetInterstitialKey().empty() && GetRewardedKey().empty() && GetBannerKey().empty())) {
        KXConfig::LogWarning("[Ads] not init");
        return;
    }
    engine::MediationService& mediation = Mediation();
    // Subscribed before Initialize, so the event is heard even if the service finishes during that
    // call. The user id and log settings are passed before it as well.
    mediation.initialized.Add(this, &AdsManager::OnSdkInitialized);
    mediation.SetUserId(config->deviceKey());
    const bool verbose = HasCategory(config->activeLogs, KXLogCategories::ApplovinMax);
    if (verbose)
        mediation.SetVerboseLogging(true);
    // The parameter disables logs, so its value is the opposite of `verbose`.
    mediation.SetExtraParameter("disable_all_logs", verbose ? "false" : "true");
    mediation.Initialize();
}

void AdsManager::Update() {
    // Counts in unscaled time, so a paused or slowed game does not stretch the wait. The last step
    // can go slightly below zero, which is why readiness tests for <= 0.
    if (_delayInterstitial > 0.f)
        _delayInterstitial -= engine::Time::UnscaledDeltaTime();
}

void AdsManager::OnSdkInitialized(const engine::MediationConfiguration& configuration) {
    // Stored first because the revenue handlers and DisplayGDPR read the country and consent
    // region from it.
    _sdkConfiguration = configuration;
    if (KXManager* kx = kxManager())
        if (MmpManager* mmp = kx->mmpManager.Get())
            mmp->Init();
    // Emptied before the reload, so the pool holds just what was saved and nothing is counted
    // twice.
    _tooSmallRevenuesRR.clear();
    // Amounts that cannot be money (left by older builds) would poison every later sum.
    for (const auto& [key, value] : KXDataManager::GetAshgroveRevenue()) {
        // Zero is kept; negative, infinite and NaN amounts are dropped. They leave the saved copy
        // the next time ReportRevenue writes the pool.
        if (std::isfinite(value) && value >= 0.0)
            _tooSmallRevenuesRR[key] = value;
        else
            engine::Log::Warning(std::string(kLogPrefix) + "dropped an invalid pooled revenue for " + key);
    }
    const KXConfig* config = Config();
    if (config && config->UseBanners)
        SetupBanner();
    // A negative interval in the config turns interstitials off. A negative override cannot do so,
    // because it counts as not set.
    if (GetInterstitialDelay() >= 0.f)
        SetupInterstitial();
    SetupRewarded();
}

// --- Interstitials ---------------------------------------------------------------------------

void AdsManager::SetupInterstitial() {
    if (GetInterstitialKey().empty())
        return;
    _isEnableInterstitial = true;
    // The wait before the first ad starts here, when the service is ready, not when the game
    // starts.
    _delayInterstitial = GetInterstitialDelay();
    // The handlers go in before the first load, so a failure reported at once still schedules a
    // retry.
    engine::FullscreenAdEvents& events = Mediation().interstitial;
    events.loadFailed.Add(this, &AdsManager::OnInterstitialLoadFailed);
    events.displayFailed.Add(this, &AdsManager::OnInterstitialDisplayFailed);
    events.displayed.Add(this, &AdsManager::OnInterstitialDisplayed);
    events.clicked.Add(this, &AdsManager::OnInterstitialClicked);
    events.revenuePaid.Add(this, &AdsManager::OnInterstitialRevenuePaid);
    events.hidden.Add(this, &AdsManager::OnInterstitialHidden);
    LoadInterstitial();
}

void AdsManager::LoadInterstitial() {
    Mediation().LoadInterstitial(GetInterstitialKey());
}

void AdsManager::OnInterstitialLoadFailed(const std::string&, const std::string&) {
    // Each failed load schedules one more attempt after the same fixed delay, with no limit on the
    // number of tries.
    Invoke("LoadInterstitial", kLoadRetryDelay, [this] { LoadInterstitial(); });
}

// The countdown is not restarted here, so an ad that failed to show does not cost the player's
// next one a full wait.
void AdsManager::OnInterstitialDisplayFailed(const engine::AdInfo&, const std::string& error) {
    // The ad never showed: undo what the request set up and settle the caller, then reload.
    engine::Log::Warning(std::string(kLogPrefix) + "interstitial display failed: " + error);
    _interstitialVisible = false;
    TimeScaleOn();
    if (SoundManager* sound = Sound())
        sound->UnPauseMusic();
    SetOverlay(iInterstitial, false);
    SettleInterstitial();
    LoadInterstitial();
}

void AdsManager::OnInterstitialDisplayed(const engine::AdInfo&) {
    _interstitialVisible = true;
    TimeScaleOff();
    if (AnalyticsManager* analytics = Analytics())
        analytics->InterstitialShow();
    // The saved count also ends the first-launch delay, which applies while the count is 0.
    if (KXManager* kx = kxManager())
        if (KXDataManager* data = kx->dataManager.Get())
            data->IncrementInterstitialsNb();
}

void AdsManager::OnInterstitialClicked(const engine::AdInfo&) {
    if (AnalyticsManager* analytics = Analytics())
        analytics->InterstitialClick();
}

void AdsManager::OnInterstitialRevenuePaid(const engine::AdInfo& info) {
    if (!AcceptRevenue(info))
        return;
    // Analytics receives each accepted amount as it comes, however small; the pooling in
    // ReportRevenue affects just the logged event.
    if (AnalyticsManager* analytics = Analytics())
        analytics->AddInterstitialAdData(ToAdData(info, _sdkConfiguration));
    ReportRevenue(info);
}

// The pause is lifted and the music resumed before the caller's callback runs, so the callback
// finds the game running again.
void AdsManager::OnInterstitialHidden(const engine::AdInfo&) {
    _interstitialVisible = false;
    if (AnalyticsManager* analytics = Analytics())
        analytics->FullscreenAdClosed();
    TimeScaleOn();
    LoadInterstitial();
    if (SoundManager* sound = Sound())
        sound->UnPauseMusic();
    SetOverlay(iInterstitial, false);
    SettleInterstitial();
    // Set after the callback, so it replaces any change the callback made to the countdown.
    _delayInterstitial = GetInterstitialDelay();
}

void AdsManager::SettleInterstitial() {
    // Taken out first: the callback may ask for the next ad, and runs exactly once.
    std::function<void()> callback = std::move(_aInterstitial);
    // A moved-from std::function has no guaranteed state, so it is cleared explicitly. A second
    // settle then finds nothing to call.
    _aInterstitial = nullptr;
    if (!callback)
        return;
    engine::RunGuarded({.callee = "interstitial end callback",
                        .owner = this,
                        .heading = "[Corevane - Ads] Error during interstitial end callback"},
                       callback);
}

// `ignoreDelay` lifts the countdown alone; the skipped first call, the setup flag and the loaded
// ad still count.
bool AdsManager::IsInterstitialAdReady(bool ignoreDelay) const {
    return _canDisplayInterstitial && _isEnableInterstitial && (_delayInterstitial <= 0.f || ignoreDelay) &&
           Mediation().IsInterstitialReady(GetInterstitialKey());
}

// Returns whether an ad was started or scheduled. On refusal `onDone` runs at once, before the
// return, so callers can put their next step in it either way.
bool AdsManager::ShowInterstitial(std::function<void()> onDone, float delay, bool ignoreDelay) {
    if (IsInterstitialAdReady(ignoreDelay)) {
        // A delay of 0 shows the overlay and the ad together, a positive one shows the overlay
        // first and the ad later, and a negative one shows the ad at once without the overlay.
        SetOverlay(iInterstitial, delay >= 0.f);
        if (SoundManager* sound = Sound())
            sound->PauseMusic();
        // Stored before the ad is requested, so a failure reported during the show call can
        // already settle it.
        _aInterstitial = std::move(onDone);
        if (delay <= 0.f)
            ShowInterstitialNow();
        else
            Invoke("ShowInterstitialNow", delay, [this] { ShowInterstitialNow(); });
        return true;
    }
    // Lets the next request through when this one was refused for being the first.
    _canDisplayInterstitial = true;
    if (onDone)
        onDone();
    return false;
}

void AdsManager::ShowInterstitialNow() {
    Mediation().ShowInterstitial(GetInterstitialKey());
}

// --- Rewarded videos -------------------------------------------------------------------------

void AdsManager::SetupRewarded() {
    if (GetRewardedKey().empty())
        return;
    // Rewarded videos have no countdown and no skipped first call; a key is enough to enable them.
    _isEnableRewarded = true;
    engine::FullscreenAdEvents& events = Mediation().rewarded;
    events.loadFailed.Add(this, &AdsManager::OnRewardedLoadFailed);
    events.displayFailed.Add(this, &AdsManager::OnRewardedDisplayFailed);
    events.displayed.Add(this, &AdsManager::OnRewardedDisplayed);
    events.clicked.Add(this, &AdsManager::OnRewardedClicked);
    events.revenuePaid.Add(this, &AdsManager::OnRewardedRevenuePaid);
    events.rewardReceived.Add(this, &AdsManager::OnRewardReceived);
    events.hidden.Add(this, &AdsManager::OnRewardedHidden);
    LoadRewarded();
}

void AdsManager::LoadRewarded() {
    Mediation().LoadRewarded(GetRewardedKey());
}

void AdsManager::OnRewardedLoadFailed(const std::string&, const std::string&) {
    Invoke("LoadRewarded", kLoadRetryDelay, [this] { LoadRewarded(); });
}

void AdsManager::OnRewardedDisplayFailed(const engine::AdInfo&, const std::string& error) {
    engine::Log::Warning(std::string(kLogPrefix) + "rewarded display failed: " + error);
    _rewardedVisible = false;
    TimeScaleOn();
    if (SoundManager* sound = Sound())
        sound->UnPauseMusic();
    // Passes false whatever `_finishRewarded` holds, because an ad that never showed earns
    // nothing.
    SettleRewarded(false);
    LoadRewarded();
}

void AdsManager::OnRewardedDisplayed(const engine::AdInfo&) {
    _rewardedVisible = true;
    TimeScaleOff();
    if (AnalyticsManager* analytics = Analytics())
        analytics->RewardedShow();
    if (KXManager* kx = kxManager())
        if (KXDataManager* data = kx->dataManager.Get())
            data->IncrementRewardedsNb();
}

void AdsManager::OnRewardedClicked(const engine::AdInfo&) {
    if (AnalyticsManager* analytics = Analytics())
        analytics->RewardedClick();
}

void AdsManager::OnRewardedRevenuePaid(const engine::AdInfo& info) {
    if (!AcceptRevenue(info))
        return;
    if (AnalyticsManager* analytics = Analytics())
        analytics->AddRewardedAdData(ToAdData(info, _sdkConfiguration));
    ReportRevenue(info);
}

void AdsManager::OnRewardReceived(const engine::AdInfo&) {
    // Just noted here. The caller hears of it in OnRewardedHidden, once the ad is closed and the
    // game runs again.
    _finishRewarded = true;
}

// The override decides when it is True or False; with any other value the config does. Config on
// with override False gives false, and config off with override True gives true.
bool AdsManager::ShouldResetDelayAfterRewarded() const {
    const KXConfig* config = Config();
    const bool configured = config && config->rewardedResetDelay;
    return (configured && rewardedResetDelayOverride != BooleanOverride::False) ||
           (!configured && rewardedResetDelayOverride == BooleanOverride::True);
}

void AdsManager::OnRewardedHidden(const engine::AdInfo&) {
    _rewardedVisible = false;
    if (AnalyticsManager* analytics = Analytics())
        analytics->FullscreenAdClosed();
    TimeScaleOn();
    LoadRewarded();
    if (SoundManager* sound = Sound())
        sound->UnPauseMusic();
    // A watched video can push back the next interstitial, except while the first-launch delay
    // applies; that countdown is left to run on.
    if (ShouldResetDelayAfterRewarded() && !ShouldUseFirstInterDelay())
        _delayInterstitial = GetInterstitialDelay();
    SettleRewarded(_finishRewarded);
}

void AdsManager::SettleRewarded(bool rewarded) {
    // Taken out before the call, as for interstitials, so the callback can request another video
    // and store its own callback.
    std::function<void(bool)> callback = std::move(_aRewarded);
    _aRewarded = nullptr;
    if (!callback)
        return;
    engine::RunGuarded({.callee = "rewarded end callback",
                        .owner = this,
                        .heading = "[Corevane - Ads] Error during rewarded end callback"},
                       [&] { callback(rewarded); });
}

bool AdsManager::IsRewardedAdReady() const {
    return _isEnableRewarded && Mediation().IsRewardedReady(GetRewardedKey());
}

bool AdsManager::ShowRewarded(std::function<void(bool)> onDone, const std::string& contextIdentifier) {
    // Wraps the caller's callback so that an earned reward is also logged under
    // `contextIdentifier`, after `onDone` has run. Both are captured by copy because the ad ends
    // long after this call returns.
    _aRewarded = [onDone, contextIdentifier](bool rewarded) {
        if (onDone)
            onDone(rewarded);
        if (!rewarded)
            return;
        if (KXManager* kx = kxManager())
            if (AnalyticsManager* analytics = kx->analyticsManager.Get())
                analytics->AddCustomEventWithGrouping(contextIdentifier, 1,
                                                      {"CorevaneInternal", "RewardedAd"});
    };
    if (IsRewardedAdReady()) {
        if (SoundManager* sound = Sound())
            sound->PauseMusic();
        // Clears the result of the previous video; otherwise closing this one early would still
        // count as rewarded.
        _finishRewarded = false;
        Mediation().ShowRewarded(GetRewardedKey());
        return true;
    }
    // No ad will settle the wrapper, so it is dropped and the caller is told false directly.
    // Nothing is logged.
    _aRewarded = nullptr;
    if (onDone)
        onDone(false);
    return false;
}

bool AdsManager::ShowRewarded(std::function<void()>) {
    return false;
}

// --- Banner ----------------------------------------------------------------------------------

void AdsManager::SetupBanner() {
    const KXConfig* config = Config();
    _bannerColor =
        config && config->TransparentBannerBackground() ? engine::Color::Clear() : engine::Color::White();
    if (GetBannerKey().empty())
        return;
    // Must be set before HideBanner below, which returns with a warning while the banner is not
    // enabled.
    _isEnableBanner = true;
    engine::MediationService& mediation = Mediation();
    mediation.CreateBanner(GetBannerKey(), engine::BannerPosition::BottomCenter, false,
                           "MY_BANNER_PLACEMENT");
    mediation.banner.clicked.Add(this, &AdsManager::OnBannerClicked);
    mediation.banner.loaded.Add(this, &AdsManager::OnBannerLoaded);
    mediation.banner.revenuePaid.Add(this, &AdsManager::OnBannerRevenuePaid);
    // The banner starts visible just when displayBannerOnStart is set: true there becomes
    // HideBanner(false).
    HideBanner(!(config && config->displayBannerOnStart()));
}

void AdsManager::OnBannerClicked(const engine::AdInfo&) {
    if (AnalyticsManager* analytics = Analytics())
        analytics->BannerClick();
}

void AdsManager::OnBannerLoaded(const engine::AdInfo&) {
    // Counted per loaded banner, whether or not the banner is hidden at that moment.
    if (AnalyticsManager* analytics = Analytics())
        analytics->BannerShow();
}

void AdsManager::OnBannerRevenuePaid(const engine::AdInfo& info) {
    if (!AcceptRevenue(info))
        return;
    if (AnalyticsManager* analytics = Analytics())
        analytics->AddBannerAdData(ToAdData(info, _sdkConfiguration));
    ReportRevenue(info);
}

void AdsManager::SetBannerTransparencyOverride(BooleanOverride value) {
    _bannerTransparencyOverride = value;
    ApplyBannerColor();
}

void AdsManager::ApplyBannerColor() {
    const KXConfig* config = Config();
    // The config gives the default. A transparent config stays transparent unless the override is
    // False, and an opaque one turns transparent only for True.
    const bool transparent = config && config->TransparentBannerBackground()
                                 ? _bannerTransparencyOverride != BooleanOverride::False
                                 : _bannerTransparencyOverride == BooleanOverride::True;
    _bannerColor = transparent ? engine::Color::Clear() : engine::Color::White();
}

void AdsManager::HideBanner(bool hide) {
    if (!_isEnableBanner) {
        KXConfig::LogWarning("[Ads] not init");
        return;
    }
    if (hide)
        Mediation().HideBanner(GetBannerKey());
    else
        Mediation().ShowBanner(GetBannerKey());
    // The overlay follows the banner, so the two are shown and hidden together.
    SetOverlay(iBanner, !hide);
}

// --- Revenue, time scale, delays, privacy ------------------------------------------------------

bool AdsManager::AcceptRevenue(const engine::AdInfo& info) const {
    if (std::isfinite(info.revenue) && info.revenue >= 0.0)
        return true;
    engine::Log::Warning(std::string(kLogPrefix) + "ignored an invalid revenue from " + info.networkName +
                         " (" + info.adFormat + ")");
    return false;
}

void AdsManager::ReportRevenue(const engine::AdInfo& info) {
    const std::string country = _sdkConfiguration ? _sdkConfiguration->countryCode : std::string();
    // Amounts are pooled per format, network and country. The ad unit is not part of the key, so a
    // logged sum carries the unit of the impression that completed it.
    const std::string key = info.adFormat + info.networkName + country;
    double value = info.revenue;
    if (auto it = _tooSmallRevenuesRR.find(key); it != _tooSmallRevenuesRR.end()) {
        value += it->second;
        if (value >= kRevenueThreshold) {
            // The pooled part is already in `value`, so the entry can go; the next small amount
            // for this key starts again from nothing.
            _tooSmallRevenuesRR.erase(it);
        } else {
            it->second = value;
            KXDataManager::SetAshgroveRevenue(_tooSmallRevenuesRR);
            return;
        }
    } else if (value < kRevenueThreshold) {
        _tooSmallRevenuesRR[key] = value;
        KXDataManager::SetAshgroveRevenue(_tooSmallRevenuesRR);
        return;
    }
    engine::AppServices::Current()->analytics().LogEvent("ad_impression",
                                                         {{"ad_platform", std::string("AppLovin")},
                                                          {"ad_source", info.networkName},
                                                          {"ad_unit_name", info.adUnitId},
                                                          {"ad_format", info.adFormat},
                                                          {"value", value},
                                                          {"currency", std::string("USD")}});
    // Saves the pool without the entry just logged, so that amount is not loaded and logged again
    // on the next start.
    KXDataManager::SetAshgroveRevenue(_tooSmallRevenuesRR);
}

void AdsManager::TimeScaleOff() {
    const KXConfig* config = Config();
    // The request is filed under this object, which is how TimeScaleOn can release it without
    // touching others.
    if (config && config->PauseGameDuringAd())
        engine::Time::RequestTimeScale(this, 0.f);
}

void AdsManager::TimeScaleOn() {
    // Released rather than restored: whatever else holds the scale (a paused menu, a slow
    // motion, the base) is left as it stands now, not as it was when the ad opened.
    engine::Time::ReleaseTimeScale(this);
}

void AdsManager::ResetInterstitialDelay() {
    _delayInterstitial = GetInterstitialDelay();
}

float AdsManager::GetInterstitialDelay() const {
    const KXConfig* config = Config();
    // An override of 0 is a real value meaning no wait; a negative one falls back to the config.
    if (ShouldUseFirstInterDelay())
        return customFirstInterDelayOverride >= 0.f ? customFirstInterDelayOverride
                                                    : (config ? config->firstInterstitialDelay : 0.f);
    return delayInterstitialOverride >= 0.f ? delayInterstitialOverride
                                            : (config ? config->InterstitialInterval : 0.f);
}

bool AdsManager::ShouldUseFirstInterDelay() const {
    const KXConfig* config = Config();
    KXManager* kx = kxManager();
    if (!config || !kx)
        return false;
    // Applies on the first launch until one interstitial has been counted. It must be switched on
    // by the config or the override, and needs a usable length: a config delay above 0, or an
    // override of 0 or more.
    return kx->IsFirstTimeAppLaunched() && KXDataManager::GetInterstitialsNb() == 0 &&
           (config->useCustomFirstInterDelay || useCustomFirstInterDelayOverride == BooleanOverride::True) &&
           (config->firstInterstitialDelay > 0.f || customFirstInterDelayOverride >= 0.f);
}

void AdsManager::DisplayGDPR() {
    engine::AppServices& services = *engine::AppServices::Current();
    // Before the service has delivered its configuration the region is unknown and counts as
    // outside GDPR, so the privacy page opens.
    const bool gdpr =
        _sdkConfiguration && _sdkConfiguration->consentGeography == engine::ConsentGeography::Gdpr;
    if (!gdpr) {
        services.links().Open(DATA_PRIVACY_URL);
        return;
    }
    // The callback captures nothing, so it does not depend on this component still existing when
    // the consent flow ends.
    services.mediation().ShowConsentFlowForExistingUser([](std::optional<std::string> error) {
        if (error)
            engine::AppServices::Current()->links().Open(DATA_PRIVACY_URL);
    });
}

void AdsManager::Register(engine::TypeRegistry& r) {
    // Fields are registered under string names, so renaming a member does not change the name it
    // is registered by.
    r.Component<AdsManager>("AdsManager")
        .Field("iInterstitial", &AdsManager::iInterstitial)
        .Field("iBanner", &AdsManager::iBanner)
        .Field("delayInterstitialOverride", &AdsManager::delayInterstitialOverride)
        .Field("customFirstInterDelayOverride", &AdsManager::customFirstInterDelayOverride)
        .Field("rewardedResetDelayOverride", &AdsManager::rewardedResetDelayOverride)
        .Field("useCustomFirstInterDelayOverride", &AdsManager::useCustomFirstInterDelayOverride);
}

} // namespace Karvex::Corevane
