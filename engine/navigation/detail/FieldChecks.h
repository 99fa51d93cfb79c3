#pragma once

#include "engine/navigation/detail/NavWorld.h"

#include <cmath>
#include <string>

namespace engine::detail {

// Checks of serialised navigation settings: a document gets an error naming the field instead of
// the setters' silent fallback.
inline std::string NotNegative(float v) {
    return std::isfinite(v) && v >= 0.f ? std::string()
                                        : "must be a finite number not below 0, got " + std::to_string(v);
}
inline std::string Positive(float v) {
    return std::isfinite(v) && v > 0.f ? std::string()
                                       : "must be a finite number above 0, got " + std::to_string(v);
}
inline std::string AreaIndex(int area) {
    return area >= 0 && area < kAreaCount
               ? std::string()
               : "area " + std::to_string(area) + " is outside 0.." + std::to_string(kAreaCount - 1);
}

} // namespace engine::detail
