/*
 * Plays an ad SDK from scripts: requests are noted, and their outcomes are posted to deferred_,
 * which Tick runs. A fullscreen ad passes from Load, which puts its unit in a loaded set, to Show,
 * which takes it out and marks an ad as showing, to Finish, which closes it and may give the
 * reward. Finish is reached by a timer or through CloseAd, and showId_ tells which ad a timer
 * belongs to. The constructor at the end sets the pacing of the desktop variant.
 */
#include "engine/services/SimulatedMediation.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/DesktopMediation.h"

namespace engine {

namespace {
// Without an engine the clock stands at zero, so closesAt is then just the length of the show.
double Now() {
    return Engine::Current() ? Time::UnscaledTimePrecise() : 0.0;
}
} // namespace

void SimulatedMediation::Note(const std::string& text) {
    // Kept whether or not logging is on, so CountCalls works with a silent log as well.
    calls_.push_back(text);
    if (logging)
        Log::Info("[Mediation] " + text);
}

int SimulatedMediation::CountCalls(const std::string& prefix) const {
    int n = 0;
    for (const auto& c : calls_)
        n += c.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

void SimulatedMediation::SetUserId(const std::string& userId) {
    userId_ = userId;
    Note("SetUserId " + userId);
}

void SimulatedMediation::SetVerboseLogging(bool enabled) {
    verbose_ = enabled;
    Note(std::string("SetVerboseLogging ") + (enabled ? "true" : "false"));
}

void SimulatedMediation::SetExtraParameter(const std::string& key, const std::string& value) {
    extra_[key] = value;
    Note("SetExtraParameter " + key + "=" + value);
}

void SimulatedMediation::Initialize() {
    Note("Initialize");
    deferred_.Post(readyDelay, [this] {
        // The flag is set before the event, so handlers find IsInitialized() true. The
        // configuration is read now, so changes made after the Initialize call still count.
        initialized_ = true;
        Note("Ready country " + configuration.countryCode);
        initialized.Raise(configuration);
    });
}

AdInfo SimulatedMediation::MakeInfo(bool rewarded, const std::string& adUnitId,
                                    const AdScript& script) const {
    AdInfo info;
    info.adUnitId = adUnitId;
    info.adFormat = rewarded ? "REWARDED" : "INTER";
    info.networkName = script.networkName;
    info.networkPlacement = script.networkPlacement;
    info.creativeId = script.creativeId;
    info.revenue = script.revenue;
    return info;
}

void SimulatedMediation::Load(bool rewarded, const std::string& adUnitId) {
    Note(std::string(rewarded ? "LoadRewarded " : "LoadInterstitial ") + adUnitId);
    // A copy, so the delay and the outcome come from the same script even if a test edits it while
    // the load is pending.
    const AdScript script = rewarded ? rewardedScript : interstitialScript;
    deferred_.Post(script.loadDelay, [this, rewarded, adUnitId, script] {
        // `this->` is needed because the parameter `rewarded` hides the event member of the same
        // name.
        FullscreenAdEvents& events = rewarded ? this->rewarded : interstitial;
        // A failed load leaves the set alone, so a unit that was loaded earlier stays ready.
        if (!script.fill) {
            Note("LoadFailed " + adUnitId + " " + script.loadError);
            events.loadFailed.Raise(adUnitId, script.loadError);
            return;
        }
        (rewarded ? loadedRewarded_ : loadedInterstitials_).insert(adUnitId);
        // The unit is already in the set, so a handler of `loaded` can show it straight away. The
        // set holds a unit once: two loads in a row still allow one show.
        Note("Loaded " + adUnitId);
        events.loaded.Raise(MakeInfo(rewarded, adUnitId, script));
    });
}

void SimulatedMediation::LoadInterstitial(const std::string& adUnitId) {
    Load(false, adUnitId);
}
void SimulatedMediation::LoadRewarded(const std::string& adUnitId) {
    Load(true, adUnitId);
}

bool SimulatedMediation::IsInterstitialReady(const std::string& adUnitId) const {
    return loadedInterstitials_.count(adUnitId) > 0;
}

bool SimulatedMediation::IsRewardedReady(const std::string& adUnitId) const {
    return loadedRewarded_.count(adUnitId) > 0;
}

void SimulatedMediation::Show(bool rewarded, const std::string& adUnitId) {
    Note(std::string(rewarded ? "ShowRewarded " : "ShowInterstitial ") + adUnitId);
    const AdScript script = rewarded ? rewardedScript : interstitialScript;
    const AdInfo info = MakeInfo(rewarded, adUnitId, script);
    std::set<std::string>& loaded = rewarded ? loadedRewarded_ : loadedInterstitials_;
    // Settled at the call, because the next line uses the ad up: showing the same unit twice after
    // one load makes the second show fail. A unit refused because another ad is showing is used up
    // too and needs a new load.
    const bool ready = loaded.count(adUnitId) > 0 && !showing_;
    loaded.erase(adUnitId);
    deferred_.Post(0.0, [this, rewarded, script, info, ready] {
        FullscreenAdEvents& events = rewarded ? this->rewarded : interstitial;
        if (!ready || script.displayFails) {
            // Not being ready outranks displayFails, so the script's error is reported only for an
            // ad that could have been shown.
            const std::string error = ready ? script.displayError : "Ad not ready";
            Note("DisplayFailed " + info.adUnitId + " " + error);
            events.displayFailed.Raise(info, error);
            return;
        }
        const uint64_t id = ++showId_;
        ShowingAd ad;
        ad.rewarded = rewarded;
        ad.info = info;
        // A negative showSeconds means no timer, and the ad stays until CloseAd. With 5 seconds at
        // time 12, closesAt is 17; the closing itself comes from the call posted at the end of
        // this function.
        ad.closesAt = script.showSeconds >= 0 ? Now() + script.showSeconds : -1;
        // Set before the events below, so a Show made from one of their handlers while this ad is
        // up counts as not ready.
        showing_ = ad;
        showingScript_ = script;
        Note("Displayed " + info.adUnitId);
        events.displayed.Raise(info);
        for (int i = 0; i < script.clicks; ++i) {
            Note("Clicked " + info.adUnitId);
            events.clicked.Raise(info);
        }
        if (script.paysRevenue) {
            // The note has six decimals, so 0.00005 reads 0.000050, while the events carry the
            // unrounded value.
            Note("RevenuePaid " + info.adUnitId + " " + std::to_string(info.revenue));
            events.revenuePaid.Raise(info);
            // The same payment goes out through both events, so a listener that adds up both
            // counts it twice.
            impressionRevenue.Raise(info);
        }
        if (script.showSeconds >= 0)
            deferred_.Post(script.showSeconds,
                           [this, rewarded, script, info, id] { Finish(rewarded, script, info, id); });
    });
}

void SimulatedMediation::ShowInterstitial(const std::string& adUnitId) {
    Show(false, adUnitId);
}
void SimulatedMediation::ShowRewarded(const std::string& adUnitId) {
    Show(true, adUnitId);
}

void SimulatedMediation::Finish(bool rewarded, const AdScript& script, const AdInfo& info, uint64_t showId) {
    // The id matters when an ad was closed early and another is up: the timer of ad 1 arrives with
    // id 1 while showId_ is 2, and must not close ad 2.
    if (!showing_ || showId != showId_)
        return; // already closed by its button
    // Cleared before the events, because Show refuses while showing_ is set and a handler of
    // `hidden` may want to show the next ad.
    showing_.reset();
    showingScript_.reset();
    FullscreenAdEvents& events = rewarded ? this->rewarded : interstitial;
    // An interstitial gives no reward even if its script asks for one. The two branches below
    // exclude each other, so one close raises at most one reward, before or after `hidden`.
    const bool reward = rewarded && script.reward;
    if (reward && !script.rewardAfterHidden) {
        Note("RewardReceived " + info.adUnitId);
        events.rewardReceived.Raise(info);
    }
    Note("Hidden " + info.adUnitId);
    events.hidden.Raise(info);
    if (reward && script.rewardAfterHidden) {
        Note("RewardReceived " + info.adUnitId);
        events.rewardReceived.Raise(info);
    }
}

bool SimulatedMediation::CloseAd() {
    if (!showing_ || !showingScript_)
        return false;
    // Copies are needed: Finish takes references and resets both optionals before it is done with
    // its arguments.
    const ShowingAd ad = *showing_;
    const AdScript script = *showingScript_;
    // Takes the same path as the timer, so a rewarded ad closed early still gives the reward its
    // script promises. The timer left behind then returns without effect.
    Finish(ad.rewarded, script, ad.info, showId_);
    return true;
}

void SimulatedMediation::CreateBanner(const std::string& adUnitId, BannerPosition position, bool adaptive,
                                      const std::string& placement) {
    Note("CreateBanner " + adUnitId +
         (position == BannerPosition::BottomCenter ? " BottomCenter" : " TopCenter") +
         (adaptive ? " adaptive " : " fixed ") + placement);
    const AdScript script = bannerScript;
    deferred_.Post(script.loadDelay, [this, adUnitId, placement, script] {
        // Without fill the request ends here, with no note and no event.
        if (!script.fill)
            return;
        AdInfo info;
        info.adUnitId = adUnitId;
        info.adFormat = "BANNER";
        info.networkName = script.networkName;
        info.networkPlacement = script.networkPlacement;
        info.placement = placement;
        info.creativeId = script.creativeId;
        info.revenue = script.revenue;
        Note("BannerLoaded " + adUnitId);
        banner.loaded.Raise(info);
        // Clicks and revenue come once per created banner, right after loading, and do not depend
        // on whether it is visible.
        for (int i = 0; i < script.clicks; ++i)
            banner.clicked.Raise(info);
        if (script.paysRevenue) {
            banner.revenuePaid.Raise(info);
            impressionRevenue.Raise(info);
        }
    });
}

void SimulatedMediation::ShowBanner(const std::string& adUnitId) {
    // One flag for the whole service, not one per ad unit.
    bannerVisible_ = true;
    Note("ShowBanner " + adUnitId);
}

void SimulatedMediation::HideBanner(const std::string& adUnitId) {
    bannerVisible_ = false;
    Note("HideBanner " + adUnitId);
}

void SimulatedMediation::ShowConsentFlowForExistingUser(
    std::function<void(std::optional<std::string>)> done) {
    Note("ShowConsentFlow");
    // Copied at the call, so the answer is the one set when the flow was requested.
    const std::optional<std::string> error = consentError;
    deferred_.Post(0.0, [done = std::move(done), error] {
        if (done)
            done(error);
    });
}

void SimulatedMediation::ShowMediationDebugger() {
    Note("ShowMediationDebugger");
}

void SimulatedMediation::TrackEvent(const std::string& name,
                                    const std::optional<std::map<std::string, std::string>>& parameters) {
    tracked_.push_back({name, parameters});
    Note("TrackEvent " + name);
}

void SimulatedMediation::Tick(double now, int frame) {
    deferred_.Run(now, frame);
}

DesktopMediation::DesktopMediation() {
    logging = true;
    readyDelay = 0.5;
    // Script fields not set here keep their defaults. An ad requested at second 0 is ready at
    // about 1, and one shown at 2 closes at about 7. showSeconds has no effect on the banner, as
    // CreateBanner does not read it.
    for (AdScript* s : {&interstitialScript, &rewardedScript, &bannerScript}) {
        s->loadDelay = 1.0;
        s->showSeconds = 5.0;
        s->networkName = "DesktopHouseAds";
        s->revenue = 0.00005;
    }
}

} // namespace engine
