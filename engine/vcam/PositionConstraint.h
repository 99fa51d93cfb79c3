#pragma once

#include "engine/core/Script.h"
#include "engine/math/Vector3.h"
#include "engine/vcam/ConstraintSource.h"

#include <vector>

namespace engine {

class TypeRegistry;

// Pins its object's position to the weighted average of its sources plus an offset, after the
// late updates and before the camera brain. Disabling the component (or clearing
// constraintActive) lets the object move freely again.
class PositionConstraint : public Script {
public:
    // Before the camera brain, so a pinned camera rig is in place when the brain reads it.
    static constexpr int kExecutionOrder = 9000;

    // Whether the constraint is applied.
    bool constraintActive = true;
    // Blend between the rest position (0) and the constrained one (1).
    float weight = 1.f;
    // Position used where the weight does not pin the object.
    Vector3 translationAtRest;
    // Added to the sources' average.
    Vector3 translationOffset;
    // What the object follows.
    std::vector<ConstraintSource> sources;

    // Applies the constraint now (LateUpdate does it every frame).
    void Apply();
    void LateUpdate() override { Apply(); }

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);
};

} // namespace engine
