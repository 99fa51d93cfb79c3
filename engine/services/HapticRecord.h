#pragma once

#include "engine/services/HapticPreset.h"

namespace engine {

// One haptic request as a stand-in received it.
struct HapticRecord {
    // False for a constant vibration.
    bool isPreset = true;
    // The preset (meaningful when isPreset).
    HapticPreset preset = HapticPreset::Selection;
    // Constant vibration settings (meaningful when !isPreset).
    float amplitude = 0.f;
    float frequency = 0.f;
    float duration = 0.f;
    // Unscaled engine time at which it was requested.
    float time = 0.f;
};

} // namespace engine
