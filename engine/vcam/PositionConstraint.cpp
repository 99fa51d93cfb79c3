/*
 * Holds an object at the weighted average of its sources plus an offset. Each late update
 * recomputes the average from the sources' current positions, then blends from the rest position
 * by the clamped weight.
 */
#include "engine/vcam/PositionConstraint.h"

#include "engine/assets/Reflection.h"
#include "engine/math/Mathf.h"

namespace engine {

void PositionConstraint::Apply() {
    if (!constraintActive)
        return;
    Vector3 sum;
    float total = 0.f;
    for (const ConstraintSource& s : sources) {
        if (!s.sourceTransform || !(s.weight > 0.f))
            continue; // a destroyed source drops out instead of dragging the object to the origin
        sum = sum + s.sourceTransform->position() * s.weight;
        total += s.weight;
    }
    // With no source taking part the object stays put, and the division below never sees a zero
    // total.
    if (total <= 0.f)
        return;
    const Vector3 pinned = sum / total + translationOffset;
    // With weight 0.25, a rest x of 0 and a pinned x of 8 give 2.
    transform().SetPosition(Vector3::Lerp(translationAtRest, pinned, Mathf::Clamp01(weight)));
}

void PositionConstraint::Register(TypeRegistry& r) {
    r.Component<PositionConstraint>("PositionConstraint")
        .Field("constraintActive", &PositionConstraint::constraintActive)
        .Field("weight", &PositionConstraint::weight)
        .Field("translationAtRest", &PositionConstraint::translationAtRest)
        .Field("translationOffset", &PositionConstraint::translationOffset)
        .Field("sources", &PositionConstraint::sources);
}

} // namespace engine
