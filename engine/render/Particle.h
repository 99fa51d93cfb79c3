#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

// One live particle, in world space.
struct Particle {
    Vector3 position;     // where it is
    Vector3 velocity;     // metres per second
    Color color;          // tint at birth
    float size = 1.f;     // billboard edge length
    float lifetime = 1.f; // total life in seconds
    float age = 0.f;      // seconds lived
};

} // namespace engine
