#pragma once

#include "engine/math/Color.h"

#include <array>

namespace Karvex {

// The fixed body colours of bots and racers.
class BotColorPalette {
public:
    // The eight colours, from hue/saturation/value, alpha 1, in table order.
    static const std::array<engine::Color, 8>& COLORS();
    // One of the colours, drawn uniformly with the engine's generator.
    static engine::Color GetRandomColor();
};

} // namespace Karvex
