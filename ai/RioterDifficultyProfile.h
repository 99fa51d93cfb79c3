#pragma once

namespace Karvex {

// Multipliers tuning the rioters (racers and crowd bots).
struct RioterDifficultyProfile {
    float speedMultiplier = 1.f;
    float trajectorySpreadMultiplier = 1.f;
    float branchRandomness = 1.f;
    float destinationStepMultiplier = 1.f;
    float navigationUpdateMultiplier = 1.f;
    float avoidancePriorityRandomness = 1.f;
    float extraRotationMultiplier = 1.f;
};

} // namespace Karvex
