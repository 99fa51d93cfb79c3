#pragma once

#include "engine/core/Event.h"
#include "engine/services/AdInfo.h"

namespace engine {

// The callbacks of the banner.
struct BannerAdEvents {
    Event<const AdInfo&> loaded;
    Event<const AdInfo&> clicked;
    Event<const AdInfo&> revenuePaid;
};

} // namespace engine
