#pragma once

#include <string>
#include <vector>

namespace engine {

// A notification channel as the phone's notification service defines it.
struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    std::string group;
    // 3 is the service's default importance.
    int importance = 3;
    bool canBypassDnd = false;
    bool canShowBadge = true;
    bool enableLights = false;
    bool enableVibration = true;
    std::vector<long long> vibrationPattern;
    // Lock-screen visibility value (0: private).
    int lockScreenVisibility = 0;
};

} // namespace engine
