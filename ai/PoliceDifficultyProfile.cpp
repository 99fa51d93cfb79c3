/*
 * Blends two police difficulty profiles field by field and declares the same eight fields to the
 * type registry. The two lists are separate, so a new field has to be added to both: left out of
 * the blend, it would keep its header default whatever the inputs hold.
 */
#include "ai/PoliceDifficultyProfile.h"

#include "engine/assets/Reflection.h"

namespace Karvex {

PoliceDifficultyProfile PoliceDifficultyProfile::Lerp(const PoliceDifficultyProfile& from,
                                                      const PoliceDifficultyProfile& to, float t) {
    // Gives `a` exactly at t = 0 and runs past the ends outside 0..1: from 1 to 2 with t = 1.5
    // yields 2.5. A negative result is possible too, which is why the users' own clamps matter.
    auto mix = [t](float a, float b) { return a + (b - a) * t; };
    PoliceDifficultyProfile p;
    p.movementSpeedMultiplier = mix(from.movementSpeedMultiplier, to.movementSpeedMultiplier);
    p.detectionDistanceMultiplier = mix(from.detectionDistanceMultiplier, to.detectionDistanceMultiplier);
    p.chaseRefreshIntervalMultiplier =
        mix(from.chaseRefreshIntervalMultiplier, to.chaseRefreshIntervalMultiplier);
    p.targetPredictionTime = mix(from.targetPredictionTime, to.targetPredictionTime);
    p.extraRotationMultiplier = mix(from.extraRotationMultiplier, to.extraRotationMultiplier);
    p.attackDistanceMultiplier = mix(from.attackDistanceMultiplier, to.attackDistanceMultiplier);
    p.attackCooldownMultiplier = mix(from.attackCooldownMultiplier, to.attackCooldownMultiplier);
    p.unblockCheckIntervalMultiplier =
        mix(from.unblockCheckIntervalMultiplier, to.unblockCheckIntervalMultiplier);
    return p;
}

void PoliceDifficultyProfile::Register(engine::TypeRegistry& r) {
    using P = PoliceDifficultyProfile;
    // The names are plain strings, independent of the member pointers beside them, so renaming a
    // member leaves the registered name unchanged.
    r.Record<P>("PoliceDifficultyProfile")
        .Field("movementSpeedMultiplier", &P::movementSpeedMultiplier)
        .Field("detectionDistanceMultiplier", &P::detectionDistanceMultiplier)
        .Field("chaseRefreshIntervalMultiplier", &P::chaseRefreshIntervalMultiplier)
        .Field("targetPredictionTime", &P::targetPredictionTime)
        .Field("extraRotationMultiplier", &P::extraRotationMultiplier)
        .Field("attackDistanceMultiplier", &P::attackDistanceMultiplier)
        .Field("attackCooldownMultiplier", &P::attackCooldownMultiplier)
        .Field("unblockCheckIntervalMultiplier", &P::unblockCheckIntervalMultiplier);
}

} // namespace Karvex
