#pragma once

#include "engine/math/Vector3.h"

namespace engine {

class TypeRegistry;

// One layer of camera noise: per-axis amplitude and frequency (cycles per second).
struct NoiseOctave {
    Vector3 amplitude;
    Vector3 frequency{1.f, 1.f, 1.f};

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);
};

} // namespace engine
