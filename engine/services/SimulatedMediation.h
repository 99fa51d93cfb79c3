#pragma once

#include "engine/services/AdScript.h"
#include "engine/services/DeferredCalls.h"
#include "engine/services/MediationService.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {

// A mediation SDK simulated on the main thread: loads fill or fail, ads display or fail, stay
// on screen for a while, pay revenue and close, all as the scripts say. Every answer comes on a
// later frame. Base of the desktop stand-in and of the test double.
class SimulatedMediation : public MediationService {
public:
    // One event sent through the event tracking.
    struct TrackedEvent {
        std::string name;
        std::optional<std::map<std::string, std::string>> parameters;
    };
    // The full-screen ad on screen.
    struct ShowingAd {
        bool rewarded = false;
        AdInfo info;
        // Seconds of real time until it closes by itself (negative: only CloseAd closes it).
        double closesAt = -1;
    };

    // Seconds of real time between Initialize and the ready callback.
    double readyDelay = 0.0;
    // The configuration the ready callback carries.
    MediationConfiguration configuration;
    // Behaviour of the next loads and shows of each kind.
    AdScript interstitialScript;
    AdScript rewardedScript;
    AdScript bannerScript;
    // Error the consent flow reports (none: it completes).
    std::optional<std::string> consentError;
    // Writes each step to the engine log ("[Mediation] ...").
    bool logging = false;

    void SetUserId(const std::string& userId) override;
    void SetVerboseLogging(bool enabled) override;
    void SetExtraParameter(const std::string& key, const std::string& value) override;
    void Initialize() override;
    bool IsInitialized() const override { return initialized_; }
    void LoadInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) const override;
    void ShowInterstitial(const std::string& adUnitId) override;
    void LoadRewarded(const std::string& adUnitId) override;
    bool IsRewardedReady(const std::string& adUnitId) const override;
    void ShowRewarded(const std::string& adUnitId) override;
    void CreateBanner(const std::string& adUnitId, BannerPosition position, bool adaptive,
                      const std::string& placement) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void ShowConsentFlowForExistingUser(std::function<void(std::optional<std::string>)> done) override;
    void ShowMediationDebugger() override;
    void TrackEvent(const std::string& name,
                    const std::optional<std::map<std::string, std::string>>& parameters) override;
    void Tick(double now, int frame) override;

    // Closes the full-screen ad on screen (its close button); false when none shows.
    bool CloseAd();
    // The full-screen ad on screen, if any.
    const std::optional<ShowingAd>& showing() const { return showing_; }
    // True while the banner is shown.
    bool bannerVisible() const { return bannerVisible_; }
    // Calls received, in order ("LoadInterstitial inter-id", "ShowRewarded rew-id", ...).
    const std::vector<std::string>& calls() const { return calls_; }
    // Number of calls whose text starts with `prefix`.
    int CountCalls(const std::string& prefix) const;
    // Events sent through the event tracking, in order.
    const std::vector<TrackedEvent>& trackedEvents() const { return tracked_; }
    // User id, verbose flag and extra parameters received.
    const std::string& userId() const { return userId_; }
    bool verboseLogging() const { return verbose_; }
    const std::map<std::string, std::string>& extraParameters() const { return extra_; }
    // Answers still owed.
    size_t pendingAnswers() const { return deferred_.pending(); }

private:
    void Note(const std::string& text);
    void Load(bool rewarded, const std::string& adUnitId);
    void Show(bool rewarded, const std::string& adUnitId);
    void Finish(bool rewarded, const AdScript& script, const AdInfo& info, uint64_t showId);
    AdInfo MakeInfo(bool rewarded, const std::string& adUnitId, const AdScript& script) const;

    DeferredCalls deferred_;
    bool initialized_ = false;
    std::set<std::string> loadedInterstitials_;
    std::set<std::string> loadedRewarded_;
    std::optional<ShowingAd> showing_;
    std::optional<AdScript> showingScript_;
    uint64_t showId_ = 0;
    bool bannerVisible_ = false;
    std::string userId_;
    bool verbose_ = false;
    std::map<std::string, std::string> extra_;
    std::vector<std::string> calls_;
    std::vector<TrackedEvent> tracked_;
};

} // namespace engine
