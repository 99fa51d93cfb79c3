#pragma once

#include "engine/math/Color.h"

namespace engine {

// A colour at a time in 0..1 of a Gradient (its alpha is ignored; alpha keys set it).
struct GradientColorKey {
    Color color = Color::White();
    float time = 0.f;
};

} // namespace engine
