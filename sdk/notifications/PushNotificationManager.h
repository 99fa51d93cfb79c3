#pragma once

#include "sdk/core/BaseManager.h"

#include <string>

namespace engine {
class TypeRegistry;
}

namespace Karvex::Corevane {

// Schedules the configuration's local notifications on the channel "default" when the SDK
// starts. The previous start's schedule is cancelled first, so repeating ones do not pile up.
class PushNotificationManager final : public BaseManager {
public:
    // Schedules one notification `minutes` from now (local time); with oBadge it carries
    // numberBadge and the red accent, with repeats it repeats every `minutes`. key, oAlert,
    // oSound, ShowInForeground and threadIosOnly have no effect on this platform.
    void SendNotification(const std::string& key, const std::string& title, const std::string& message,
                          int minutes, bool oAlert = true, bool oSound = true, bool oBadge = true,
                          int numberBadge = 0, bool repeats = false, bool ShowInForeground = false,
                          const std::string& category = "", const std::string& threadIosOnly = "");
    // Does nothing.
    void DeleteNotification(const std::string& key);
    // "" (the session report's notification status).
    static std::string GetStatus() { return ""; }

    PushNotificationManager() = default;

    void Awake() override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(engine::TypeRegistry& registry);
};

} // namespace Karvex::Corevane
