#pragma once

namespace Karvex {

// Multipliers tuning the police bots.
struct PoliceDifficultyProfile {
    float movementSpeedMultiplier = 1.f;
    float detectionDistanceMultiplier = 1.f;
    float chaseRefreshIntervalMultiplier = 1.f;
    float targetPredictionTime = 0.f;
    float extraRotationMultiplier = 1.f;
    float attackDistanceMultiplier = 1.f;
    float attackCooldownMultiplier = 1.f;
    float unblockCheckIntervalMultiplier = 1.f;
};

} // namespace Karvex
