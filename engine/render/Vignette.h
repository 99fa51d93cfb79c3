#pragma once

#include "engine/math/Color.h"
#include "engine/render/PostProcessEffectSettings.h"

namespace engine {

// Darkens the screen's edges.
class Vignette final : public PostProcessEffectSettings {
public:
    // Strength of the darkening (0..1).
    float intensity = 0.f;
    // Softness of its edge (0.01..1).
    float smoothness = 0.2f;
    // Colour the edges fade to.
    Color color = Color::Black();
};

} // namespace engine
