#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// One layer of camera noise: per-axis amplitude and frequency (cycles per second).
struct NoiseOctave {
    Vector3 amplitude;
    Vector3 frequency{1.f, 1.f, 1.f};
};

} // namespace engine
