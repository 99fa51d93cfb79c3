#pragma once

#include <string>

namespace engine {

// What the mediation SDK tells about one ad with each callback.
struct AdInfo {
    std::string adUnitId;
    // "INTER", "REWARDED" or "BANNER".
    std::string adFormat;
    std::string networkName;
    std::string networkPlacement;
    std::string placement;
    std::string creativeId;
    // Revenue of the impression in US dollars (any double the network sends, even NaN).
    double revenue = 0.0;
};

} // namespace engine
