#pragma once

namespace engine {
class TypeRegistry;
}

namespace Karvex {

// Multipliers tuning the police bots. Read only for the bot that holds it; each user applies its
// own clamp.
struct PoliceDifficultyProfile {
    // Agent speed × max(0, v); speed-buff level × v.
    float movementSpeedMultiplier = 1.f;
    // Target detection range × max(0.1, v).
    float detectionDistanceMultiplier = 1.f;
    // Chase destination refresh every max(0.05, max(0.1, v) × 0.25) s.
    float chaseRefreshIntervalMultiplier = 1.f;
    // Seconds of the target's velocity added to the chased position when above 0.
    float targetPredictionTime = 0.f;
    // Turn rate toward the steering target × max(0, v).
    float extraRotationMultiplier = 1.f;
    // Hit range 3.5 × max(0.1, v).
    float attackDistanceMultiplier = 1.f;
    // Re-arm after 0.5 × max(0.1, v) s.
    float attackCooldownMultiplier = 1.f;
    // Period of the unblock check, max(0.1, v) s.
    float unblockCheckIntervalMultiplier = 1.f;

    // Every field of `from` moved toward `to` by `t` (not clamped).
    static PoliceDifficultyProfile Lerp(const PoliceDifficultyProfile& from,
                                        const PoliceDifficultyProfile& to, float t);
    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
