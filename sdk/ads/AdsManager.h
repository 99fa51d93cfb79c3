#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/services/AdInfo.h"
#include "engine/services/MediationConfiguration.h"
#include "sdk/core/BaseManager.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace engine {
class TypeRegistry;
}

namespace Karvex::Corevane {

class KXConfig;

// Decides when the game may show ads and wraps the mediation SDK: interstitials paced by a
// first-request gate and a real-time countdown, rewarded videos that report the reward, and the
// bottom banner. Pauses the game's time (a time-scale request held by the manager) and music
// while a full-screen ad shows; reports shows, clicks and revenue to the session analytics and
// pools revenues too small to report.
class AdsManager final : public BaseManager {
public:
    // Tri-state override of a configuration switch (the debug window sets it).
    enum class BooleanOverride : int { NoOverride = 0, True = 1, False = 2 };

    // Address of the privacy-policy page (a setting, loaded from "KXServiceSettings").
    static std::string DATA_PRIVACY_URL;
    // Pooled revenues are reported once they reach this amount (US dollars).
    static constexpr double kRevenueThreshold = 0.0001;
    // Seconds of game time before a failed load is retried.
    static constexpr float kLoadRetryDelay = 2.f;

    // Full-screen waiting overlay shown while a delayed interstitial is pending or showing.
    engine::Ref<engine::GameObject> iInterstitial;
    // The banner's background strip.
    engine::Ref<engine::GameObject> iBanner;

    // When >= 0, replace the configured interval and first-launch delay.
    float delayInterstitialOverride = -1.f;
    float customFirstInterDelayOverride = -1.f;
    // Override the configuration's rewardedResetDelay and useCustomFirstInterDelay.
    BooleanOverride rewardedResetDelayOverride = BooleanOverride::NoOverride;
    BooleanOverride useCustomFirstInterDelayOverride = BooleanOverride::NoOverride;

    // Shows an interstitial if one may be shown; true when it will be (onDone then runs when it
    // closes), false when onDone already ran. A delay > 0 shows it that many seconds of game
    // time later; a delay >= 0 shows the waiting overlay meanwhile.
    bool ShowInterstitial(std::function<void()> onDone = nullptr, float delay = -1.f,
                          bool ignoreDelay = false);
    // The gate is open, interstitials are set up, the countdown is over (or ignored) and one is loaded.
    bool IsInterstitialAdReady(bool ignoreDelay = false) const;
    // Shows a rewarded video; onDone gets whether the reward was earned (false at once when none
    // is ready). An earned reward is recorded as "CorevaneInternal/RewardedAd/<context>".
    bool ShowRewarded(std::function<void(bool)> onDone, const std::string& contextIdentifier);
    // Form without a context: does nothing.
    bool ShowRewarded(std::function<void()> onDone);
    // Rewarded videos are set up and one is loaded.
    bool IsRewardedAdReady() const;
    bool IsRewardBasedVideo() const { return IsRewardedAdReady(); }
    bool IsInterstitialOrRewardedVisible() const { return _interstitialVisible || _rewardedVisible; }
    // Hides or shows the banner and its strip.
    void HideBanner(bool hide);
    // The settings window's privacy button: the consent flow in the GDPR region, else the privacy page.
    void DisplayGDPR();
    // Restarts the countdown.
    void ResetInterstitialDelay();
    // The countdown length to use now (first-launch delay or interval, overrides applied).
    float GetInterstitialDelay() const;
    // First launch, no interstitial ever shown, custom first delay switched on and set.
    bool ShouldUseFirstInterDelay() const;
    // "" on this platform.
    std::string GetAppTrackingStatus() const { return ""; }
    std::string GetInterstitialKey() const;
    std::string GetRewardedKey() const;
    std::string GetBannerKey() const;

    // Seconds left on the interstitial countdown.
    float delayInterstitial() const { return _delayInterstitial; }
    BooleanOverride bannerTransparencyOverride() const { return _bannerTransparencyOverride; }
    // Sets the override and re-colours the banner strip.
    void SetBannerTransparencyOverride(BooleanOverride value);
    // The colour of the banner strip.
    const engine::Color& bannerBackgroundColor() const { return _bannerColor; }
    // The configuration the mediation SDK reported when ready (none before).
    const std::optional<engine::MediationConfiguration>& sdkConfiguration() const {
        return _sdkConfiguration;
    }
    // The pooled small revenues by format + network + country.
    const std::map<std::string, double>& pooledRevenues() const { return _tooSmallRevenuesRR; }
    bool isEnableInterstitial() const { return _isEnableInterstitial; }
    bool isEnableRewarded() const { return _isEnableRewarded; }
    bool isEnableBanner() const { return _isEnableBanner; }

    AdsManager() = default;

    void Awake() override;
    void Update() override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(engine::TypeRegistry& registry);

private:
    void OnSdkInitialized(const engine::MediationConfiguration& configuration);
    void SetupInterstitial();
    void SetupRewarded();
    void SetupBanner();
    void ApplyBannerColor();
    void LoadInterstitial();
    void LoadRewarded();
    void ShowInterstitialNow();

    void OnInterstitialLoadFailed(const std::string& adUnitId, const std::string& error);
    void OnInterstitialDisplayFailed(const engine::AdInfo& info, const std::string& error);
    void OnInterstitialDisplayed(const engine::AdInfo& info);
    void OnInterstitialClicked(const engine::AdInfo& info);
    void OnInterstitialRevenuePaid(const engine::AdInfo& info);
    void OnInterstitialHidden(const engine::AdInfo& info);
    void OnRewardedLoadFailed(const std::string& adUnitId, const std::string& error);
    void OnRewardedDisplayFailed(const engine::AdInfo& info, const std::string& error);
    void OnRewardedDisplayed(const engine::AdInfo& info);
    void OnRewardedClicked(const engine::AdInfo& info);
    void OnRewardedRevenuePaid(const engine::AdInfo& info);
    void OnRewardReceived(const engine::AdInfo& info);
    void OnRewardedHidden(const engine::AdInfo& info);
    void OnBannerLoaded(const engine::AdInfo& info);
    void OnBannerClicked(const engine::AdInfo& info);
    void OnBannerRevenuePaid(const engine::AdInfo& info);

    // Takes the revenue of a paid impression: false (with a warning) when it is unusable.
    bool AcceptRevenue(const engine::AdInfo& info) const;
    void ReportRevenue(const engine::AdInfo& info);
    void TimeScaleOff();
    void TimeScaleOn();
    void SettleInterstitial();
    void SettleRewarded(bool rewarded);
    bool ShouldResetDelayAfterRewarded() const;
    void SetOverlay(const engine::Ref<engine::GameObject>& overlay, bool visible);
    const KXConfig* Config() const;

    bool _rewardedVisible = false;
    bool _interstitialVisible = false;
    std::function<void(bool)> _aRewarded;
    std::function<void()> _aInterstitial;
    bool _finishRewarded = false;
    float _delayInterstitial = 0.f;
    BooleanOverride _bannerTransparencyOverride = BooleanOverride::NoOverride;
    bool _isEnableRewarded = false;
    bool _isEnableInterstitial = false;
    bool _isEnableBanner = false;
    bool _canDisplayInterstitial = false;
    std::optional<engine::MediationConfiguration> _sdkConfiguration;
    std::map<std::string, double> _tooSmallRevenuesRR;
    engine::Color _bannerColor = engine::Color::White();
};

} // namespace Karvex::Corevane
