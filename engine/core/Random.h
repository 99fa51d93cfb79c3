#pragma once

#include "engine/core/RandomGenerator.h"

#include <cstdint>

namespace engine {

// The engine's generator (seeded from EngineOptions::seed). Without an engine, a process-wide
// fallback generator seeded with 1 answers.
class Random {
public:
    // Reseeds the engine generator.
    static void InitState(uint32_t seed);
    // Integer in [min, maxExclusive); min when maxExclusive <= min.
    static int Range(int min, int maxExclusive);
    // Float in [min, max], inclusive.
    static float Range(float min, float max);
    // Float in [0, 1], inclusive.
    static float Value();
    static Vector3 InsideUnitSphere();
    static Vector2 InsideUnitCircle();
    static Vector3 OnUnitSphere();
    // The generator behind these calls.
    static RandomGenerator& Generator();
};

} // namespace engine
