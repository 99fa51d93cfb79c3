/*
 * Blends and serialises a set of AI multipliers. Lerp builds a new profile between two given ones,
 * and Register declares the same seven fields to the reflection registry. Both lists are written
 * by hand, so a new field needs a line in each.
 */
#include "ai/RioterDifficultyProfile.h"

#include "engine/assets/Reflection.h"

namespace Karvex {

RioterDifficultyProfile RioterDifficultyProfile::Lerp(const RioterDifficultyProfile& from,
                                                      const RioterDifficultyProfile& to, float t) {
    // Not clamped: from 1 to 0.6, t = 0.25 gives 1 + (0.6 - 1) * 0.25 = 0.9, while t = 2 runs past
    // the end to 0.2.
    auto mix = [t](float a, float b) { return a + (b - a) * t; };
    // Starts from the defaults, so a field without a mix line below would stay at 1 whatever the
    // inputs.
    RioterDifficultyProfile p;
    p.speedMultiplier = mix(from.speedMultiplier, to.speedMultiplier);
    p.trajectorySpreadMultiplier = mix(from.trajectorySpreadMultiplier, to.trajectorySpreadMultiplier);
    p.branchRandomness = mix(from.branchRandomness, to.branchRandomness);
    p.destinationStepMultiplier = mix(from.destinationStepMultiplier, to.destinationStepMultiplier);
    p.navigationUpdateMultiplier = mix(from.navigationUpdateMultiplier, to.navigationUpdateMultiplier);
    p.avoidancePriorityRandomness = mix(from.avoidancePriorityRandomness, to.avoidancePriorityRandomness);
    p.extraRotationMultiplier = mix(from.extraRotationMultiplier, to.extraRotationMultiplier);
    return p;
}

void RioterDifficultyProfile::Register(engine::TypeRegistry& r) {
    using P = RioterDifficultyProfile;
    r.Record<P>("RioterDifficultyProfile")
        .Field("speedMultiplier", &P::speedMultiplier)
        .Field("trajectorySpreadMultiplier", &P::trajectorySpreadMultiplier)
        .Field("branchRandomness", &P::branchRandomness)
        .Field("destinationStepMultiplier", &P::destinationStepMultiplier)
        .Field("navigationUpdateMultiplier", &P::navigationUpdateMultiplier)
        .Field("avoidancePriorityRandomness", &P::avoidancePriorityRandomness)
        .Field("extraRotationMultiplier", &P::extraRotationMultiplier);
}

} // namespace Karvex
