/*
 * Turns an object towards the weighted average of its sources' positions. Each late update runs
 * Apply, which takes the point from TryGetAimPoint, builds the aimed rotation and blends it with
 * the rest rotation. The setters go through GetSource, so they can write to an index that does not
 * exist yet.
 */
#include "engine/vcam/LookAtConstraint.h"

#include "engine/assets/Reflection.h"
#include "engine/math/Mathf.h"

namespace engine {

ConstraintSource& LookAtConstraint::GetSource(std::size_t index) {
    // Added entries get weight 0, so they stay out of the blend until given one. Growing may
    // reallocate the vector, which invalidates references returned earlier.
    if (index >= sources.size())
        sources.resize(index + 1, ConstraintSource{{}, 0.f});
    return sources[index];
}

void LookAtConstraint::SetSource(std::size_t index, const ConstraintSource& source) {
    GetSource(index) = source;
}

void LookAtConstraint::SetSourceWeight(std::size_t index, float sourceWeight) {
    GetSource(index).weight = sourceWeight;
}

bool LookAtConstraint::TryGetAimPoint(Vector3& point) const {
    Vector3 sum;
    float total = 0.f;
    for (const ConstraintSource& s : sources) {
        // The negated comparison also rejects a NaN weight, which `weight <= 0` would let through.
        if (!s.sourceTransform || !(s.weight > 0.f))
            continue;
        sum = sum + s.sourceTransform->position() * s.weight;
        total += s.weight;
    }
    if (total <= 0.f)
        return false;
    // Weights need not add up to 1: x = 0 at weight 1 and x = 4 at weight 3 give 12 / 4 = 3.
    point = sum / total;
    return true;
}

void LookAtConstraint::Apply() {
    if (!constraintActive)
        return;
    Vector3 point;
    if (!TryGetAimPoint(point))
        return;
    const Vector3 toward = point - transform().position();
    if (toward.SqrMagnitude() <= 1e-10f)
        return; // aiming at its own position has no direction
    // The offset is the right-hand factor, so it turns about the aimed axes, not the world's.
    const Quaternion aimed =
        Quaternion::LookRotation(toward, worldUpVector) * Quaternion::Euler(rotationOffset);
    transform().SetRotation(
        Quaternion::Slerp(Quaternion::Euler(rotationAtRest), aimed, Mathf::Clamp01(weight)));
}

void LookAtConstraint::Register(TypeRegistry& r) {
    r.Component<LookAtConstraint>("LookAtConstraint")
        .Field("constraintActive", &LookAtConstraint::constraintActive)
        .Field("weight", &LookAtConstraint::weight)
        .Field("rotationAtRest", &LookAtConstraint::rotationAtRest)
        .Field("rotationOffset", &LookAtConstraint::rotationOffset)
        .Field("worldUpVector", &LookAtConstraint::worldUpVector)
        .Field("sources", &LookAtConstraint::sources);
}

} // namespace engine
