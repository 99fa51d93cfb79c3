#pragma once

#include "engine/core/Event.h"
#include "engine/services/AdInfo.h"

#include <string>

namespace engine {

// The callbacks of one full-screen ad kind (interstitial or rewarded). Raised on the main thread
// in a frame after the call that caused them.
struct FullscreenAdEvents {
    Event<const AdInfo&> loaded;
    // Ad-unit id and error text.
    Event<const std::string&, const std::string&> loadFailed;
    // The ad and error text; the ad never showed.
    Event<const AdInfo&, const std::string&> displayFailed;
    Event<const AdInfo&> displayed;
    Event<const AdInfo&> hidden;
    Event<const AdInfo&> clicked;
    Event<const AdInfo&> revenuePaid;
    // Rewarded videos only: the user earned the reward.
    Event<const AdInfo&> rewardReceived;
};

} // namespace engine
