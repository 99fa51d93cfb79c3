#pragma once

#include "engine/core/DateTime.h"
#include "engine/math/Color.h"

#include <optional>
#include <string>

namespace engine {

// One local notification to deliver.
struct LocalNotification {
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    // Delivery time (local time).
    DateTime fireTime;
    std::string group;
    // Badge number and accent colour, when set.
    std::optional<int> number;
    std::optional<Color> color;
    // Repeat interval in minutes, when repeating.
    std::optional<int> repeatMinutes;
};

} // namespace engine
