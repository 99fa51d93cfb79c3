#pragma once

#include <limits>
#include <string>

namespace engine {

// How the simulated network answers for one ad kind, read at each load and show.
struct AdScript {
    // A load fills (or fails with `loadError`) after `loadDelay` seconds of real time.
    bool fill = true;
    std::string loadError = "No Fill";
    double loadDelay = 0.0;
    // A show fails with `displayError` instead of displaying.
    bool displayFails = false;
    std::string displayError = "Ad display failed";
    // Seconds of real time the ad stays on screen; negative: until CloseAd.
    double showSeconds = 0.0;
    // The reward is granted (rewarded videos), and whether it arrives after the hidden callback.
    bool reward = true;
    bool rewardAfterHidden = false;
    // Clicks reported while the ad shows.
    int clicks = 0;
    // Revenue paid for the impression (NaN, negative and zero are passed on as they are).
    bool paysRevenue = true;
    double revenue = 0.001;
    std::string networkName = "SimNetwork";
    std::string networkPlacement = "sim_placement";
    std::string creativeId = "sim_creative";
};

} // namespace engine
