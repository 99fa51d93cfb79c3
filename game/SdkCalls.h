#pragma once

#include <functional>
#include <string>

namespace Karvex {

// The SDK calls the menus make, through the SDK registry; each works without the SDK (no ads:
// continuations run at once, rewarded videos are never ready, events go nowhere).
struct SdkCalls {
    // True when a rewarded video is ready.
    static bool IsRewardedReady();
    // Shows a rewarded video under `context`; `done` hears whether it was earned (false at once without ads).
    static void ShowRewarded(const std::string& context, std::function<void(bool)> done);
    // Asks for an interstitial (delay -1, no delay bypass) and continues in `done`.
    static void ShowInterstitial(std::function<void()> done);
    // Records a custom analytics event with `amount`.
    static void AddCustomEvent(const std::string& key, int amount = 1);
    // Sends the rewarded-ad opportunity event.
    static void SendRewardedOpportunity();
    // Sends the shop-open event.
    static void SendShopOpen();
    // Opens the SDK's settings window.
    static void ShowSettings();
};

} // namespace Karvex
