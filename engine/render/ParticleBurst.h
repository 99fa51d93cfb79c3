#pragma once

namespace engine {

class TypeRegistry;

// A number of particles emitted at once at a time of the cycle, optionally repeated.
struct ParticleBurst {
    float time = 0.f;             // seconds into the cycle
    int count = 30;               // particles per burst
    int cycleCount = 1;           // how many times it fires per cycle (0: as often as the interval allows)
    float repeatInterval = 0.01f; // seconds between repeats

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);
};

} // namespace engine
