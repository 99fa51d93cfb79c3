#pragma once

#include <map>
#include <optional>
#include <string>

namespace Karvex::Corevane {

// Named events sent through the mediation SDK's event tracking.
class MaxSdkEventTracking {
public:
    // Kinds of in-game resources a transaction can be about.
    enum class VirtualResourceType : int {
        NONE = 0,
        COINS = 1,
        GEMS = 2,
        ENERGY = 3,
        HEARTS = 4,
        XP = 5,
        TOKENS = 6,
        KEYS = 7,
        MATERIALS = 8,
        TICKETS = 9,
        OTHER = 10,
    };

    // Sends `name` with optional text parameters.
    static void SendMaxEvent(const std::string& name,
                             const std::optional<std::map<std::string, std::string>>& data = std::nullopt);
    static void SendMaxEventAppOpen() { SendMaxEvent("app_open"); }
    static void SendMaxEventAdRewardedOpportunity() { SendMaxEvent("rewarded_ad_opportunity"); }
    static void SendMaxEventAdView() { SendMaxEvent("ad_view"); }
    static void SendMaxEventAdClicked() { SendMaxEvent("ad_clicked"); }
    static void SendMaxEventTutorialFinished() { SendMaxEvent("tutorial_complete"); }
    static void SendMaxEventLevelStart(int level);
    static void SendMaxEventLevelFinished(int level);
    // "value" and, unless NONE, "resource_type" by name.
    static void SendMaxEventVirtualResource(int value,
                                            VirtualResourceType resourceType = VirtualResourceType::NONE);
    static void SendMaxEventShopOpen() { SendMaxEvent("game_shop_enter"); }

    // The type's name ("COINS").
    static const char* ToString(VirtualResourceType type);
};

} // namespace Karvex::Corevane
