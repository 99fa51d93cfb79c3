#pragma once

namespace engine {
class TypeRegistry;
}

namespace Karvex {

// Multipliers tuning the rioters (racers and crowd bots). Read only for the AI that holds it; each
// user applies its own clamp.
struct RioterDifficultyProfile {
    // Agent speed × max(0, v); speed-buff level × v.
    float speedMultiplier = 1.f;
    // Sideways spread of route destinations × max(0, v).
    float trajectorySpreadMultiplier = 1.f;
    // Chance (clamped to 0..1) of a random branch at a junction instead of the first.
    float branchRandomness = 1.f;
    // Distance to the next destination × max(0.1, v).
    float destinationStepMultiplier = 1.f;
    // Navigation period × max(0.1, v).
    float navigationUpdateMultiplier = 1.f;
    // Weight (clamped to 0..1) of a random avoidance priority against the racer's fixed one.
    float avoidancePriorityRandomness = 1.f;
    // Turn rate toward the steering target × max(0, v).
    float extraRotationMultiplier = 1.f;

    // Every field of `from` moved toward `to` by `t` (not clamped).
    static RioterDifficultyProfile Lerp(const RioterDifficultyProfile& from,
                                        const RioterDifficultyProfile& to, float t);
    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
