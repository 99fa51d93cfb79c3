#pragma once

#include "engine/services/HapticPreset.h"

namespace engine {

// The platform's haptics: preset patterns and constant vibrations. Fire and forget, like the
// phone libraries: nothing is reported back.
class HapticsService {
public:
    virtual ~HapticsService() = default;
    // Plays one preset pattern.
    virtual void PlayPreset(HapticPreset preset) = 0;
    // Vibrates at `amplitude` (0..1) and `frequency` (0..1) for `duration` seconds.
    virtual void PlayConstant(float amplitude, float frequency, float duration) = 0;
};

} // namespace engine
