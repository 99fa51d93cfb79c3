/*
 * Forwards the menus' ad, analytics and settings requests to the managers held by one SDK registry
 * object. Each call looks its manager up afresh and, when the registry or the manager is absent,
 * does nothing or answers the caller itself, so the menu flow goes on either way.
 */
#include "game/SdkCalls.h"

#include "engine/core/Log.h"
#include "sdk/ads/AdsManager.h"
#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/core/KXManager.h"
#include "sdk/ui/SettingManager.h"

namespace Karvex {

namespace {

Corevane::KXManager* Kx() {
    return Corevane::KXManager::instance.Get();
}

Corevane::AdsManager* Ads() {
    Corevane::KXManager* kx = Kx();
    return kx ? kx->adsManager.Get() : nullptr;
}

Corevane::AnalyticsManager* Analytics() {
    Corevane::KXManager* kx = Kx();
    return kx ? kx->analyticsManager.Get() : nullptr;
}

} // namespace

bool SdkCalls::IsRewardedReady() {
    Corevane::AdsManager* ads = Ads();
    return ads != nullptr && ads->IsRewardedAdReady();
}

void SdkCalls::ShowRewarded(const std::string& context, std::function<void(bool)> done) {
    engine::Log::Info("[Menus] rewarded video \"" + context + "\" requested");
    // Wraps the caller's continuation so that the result is logged on both paths, with ads and
    // without; an empty continuation is allowed.
    auto report = [context, done = std::move(done)](bool earned) {
        engine::Log::Info("[Menus] rewarded video \"" + context + "\" " + (earned ? "earned" : "not earned"));
        if (done)
            done(earned);
    };
    // The wrapper is moved only inside this branch, which returns, so the fallback below still
    // holds a usable one.
    if (Corevane::AdsManager* ads = Ads()) {
        ads->ShowRewarded(std::move(report), context);
        return;
    }
    report(false);
}

void SdkCalls::ShowInterstitial(std::function<void()> done) {
    if (Corevane::AdsManager* ads = Ads()) {
        ads->ShowInterstitial(std::move(done), -1.f, false);
        return;
    }
    // Reached only without ads, where the continuation has not been moved from and must run here
    // or the caller would wait forever.
    if (done)
        done();
}

void SdkCalls::AddCustomEvent(const std::string& key, int amount) {
    if (Corevane::AnalyticsManager* analytics = Analytics())
        analytics->AddCustomEvent(key, amount);
}

void SdkCalls::SendRewardedOpportunity() {
    if (Corevane::AnalyticsManager* analytics = Analytics())
        analytics->SendMaxEventAdRewardedOpportunity();
}

void SdkCalls::SendShopOpen() {
    if (Corevane::AnalyticsManager* analytics = Analytics())
        analytics->SendMaxEventShopOpen();
}

void SdkCalls::ShowSettings() {
    Corevane::KXManager* kx = Kx();
    if (kx && kx->settingManager)
        kx->settingManager->Show();
}

} // namespace Karvex
