/*
 * Forwards each draw to a single generator, so all callers share one sequence and one caller's
 * draws shift what the next receives.
 */
#include "engine/core/Random.h"

#include "engine/core/Engine.h"

namespace engine {

// Looked up on each call, so draws switch to the engine's generator as soon as an engine exists.
RandomGenerator& Random::Generator() {
    if (Engine* e = Engine::Current())
        return e->random();
    static RandomGenerator fallback(1);
    return fallback;
}

void Random::InitState(uint32_t seed) {
    Generator().Seed(seed);
}

int Random::Range(int min, int maxExclusive) {
    return Generator().Range(min, maxExclusive);
}

float Random::Range(float min, float max) {
    return Generator().Range(min, max);
}

float Random::Value() {
    return Generator().Value();
}

Vector3 Random::InsideUnitSphere() {
    return Generator().InsideUnitSphere();
}

Vector2 Random::InsideUnitCircle() {
    return Generator().InsideUnitCircle();
}

Vector3 Random::OnUnitSphere() {
    return Generator().OnUnitSphere();
}

} // namespace engine
