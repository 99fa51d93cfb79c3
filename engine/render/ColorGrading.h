#pragma once

#include "engine/render/PostProcessEffectSettings.h"

namespace engine {

// Tone adjustments of the final image.
class ColorGrading final : public PostProcessEffectSettings {
public:
    // Contrast in -100..100 (0: unchanged).
    float contrast = 0.f;
    // Saturation in -100..100 (-100: grey, 0: unchanged).
    float saturation = 0.f;
    // Exposure in stops (0: unchanged; -3 is eight times darker).
    float postExposure = 0.f;
};

} // namespace engine
