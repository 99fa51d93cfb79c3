#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstdint>

namespace engine {

// Deterministic uniform generator (xoshiro128**): the same seed gives the same draws everywhere.
class RandomGenerator {
public:
    explicit RandomGenerator(uint32_t seed = 1) { Seed(seed); }
    // Restarts the sequence from `seed`.
    void Seed(uint32_t seed);
    // Next raw 32-bit value.
    uint32_t NextUInt();
    // Integer in [min, maxExclusive); min when maxExclusive <= min.
    int Range(int min, int maxExclusive);
    // Float in [min, max], both ends included (bounds may come in either order).
    float Range(float min, float max);
    // Float in [0, 1], both ends included.
    float Value();
    // Integer in [0, n); 0 when n <= 0.
    int Next(int n) { return Range(0, n); }
    // Point inside (or on) the unit sphere.
    Vector3 InsideUnitSphere();
    // Point inside (or on) the unit circle.
    Vector2 InsideUnitCircle();
    // Point on the unit sphere.
    Vector3 OnUnitSphere();

private:
    uint32_t s_[4];
};

} // namespace engine
