#pragma once

#include "engine/core/Event.h"
#include "engine/services/BannerAdEvents.h"
#include "engine/services/FullscreenAdEvents.h"
#include "engine/services/MediationConfiguration.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace engine {

// Where the banner sits.
enum class BannerPosition { BottomCenter, TopCenter };

// The ad-mediation SDK: interstitials, rewarded videos, a banner, consent and event tracking.
// Every answer arrives through the events on the main thread, on a later frame.
class MediationService {
public:
    virtual ~MediationService() = default;

    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetVerboseLogging(bool enabled) = 0;
    virtual void SetExtraParameter(const std::string& key, const std::string& value) = 0;
    // Starts the SDK; `initialized` is raised once it is ready.
    virtual void Initialize() = 0;
    // True once the SDK reported ready.
    virtual bool IsInitialized() const = 0;

    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;
    virtual void LoadRewarded(const std::string& adUnitId) = 0;
    virtual bool IsRewardedReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewarded(const std::string& adUnitId) = 0;

    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position, bool adaptive,
                              const std::string& placement) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;

    // Shows the consent flow to a user who saw it before; `done` gets the error text, if any.
    virtual void ShowConsentFlowForExistingUser(std::function<void(std::optional<std::string>)> done) = 0;
    // Opens the SDK's own test screen.
    virtual void ShowMediationDebugger() = 0;
    // Sends a named event with optional text parameters through the SDK's event tracking.
    virtual void TrackEvent(const std::string& name,
                            const std::optional<std::map<std::string, std::string>>& parameters) = 0;

    // Runs the answers that are due (the services hub calls it every frame).
    virtual void Tick(double now, int frame) = 0;

    // Raised once with the SDK configuration when the SDK is ready.
    Event<const MediationConfiguration&> initialized;
    FullscreenAdEvents interstitial;
    FullscreenAdEvents rewarded;
    BannerAdEvents banner;
    // Every paid impression of any kind (what attribution SDKs subscribe to).
    Event<const AdInfo&> impressionRevenue;
};

} // namespace engine
