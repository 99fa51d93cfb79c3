#pragma once

#include "engine/core/Script.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/vcam/ConstraintSource.h"

#include <cstddef>
#include <vector>

namespace engine {

class TypeRegistry;

// A weighted aim constraint: turns its object so that its forward axis points at the weighted
// average of its sources' positions, after the late updates.
//
// Rules:
// - A source without a transform (never set, or destroyed) or with a weight of 0 or less is left
//   out of the blend; with no source left the object keeps its rotation.
// - Weights may be changed at any time (tweens write them through SetSourceWeight); each frame
//   reads them afresh, so a cross-fade between two sources swings the aim smoothly.
// - `weight` blends between `rotationAtRest` (0) and the aimed rotation (1).
class LookAtConstraint : public Script {
public:
    // Beside PositionConstraint: after game late updates, before the camera brain.
    static constexpr int kExecutionOrder = 9000;

    // Whether the constraint is applied.
    bool constraintActive = true;
    // Blend between the rest rotation (0) and the aimed one (1).
    float weight = 1.f;
    // World rotation (Euler degrees) used where the weight does not aim the object.
    Vector3 rotationAtRest;
    // Added after aiming (Euler degrees, in the aimed frame).
    Vector3 rotationOffset;
    // Up direction kept while aiming.
    Vector3 worldUpVector = Vector3::Up();
    // What the object aims at.
    std::vector<ConstraintSource> sources;

    // Number of sources.
    std::size_t sourceCount() const { return sources.size(); }
    // Source `index`; grows the list with empty sources when needed.
    ConstraintSource& GetSource(std::size_t index);
    // Replaces source `index` (the list grows as needed).
    void SetSource(std::size_t index, const ConstraintSource& source);
    // Sets the weight of source `index` (the list grows as needed).
    void SetSourceWeight(std::size_t index, float sourceWeight);
    // The weighted point aimed at; false when no source takes part.
    bool TryGetAimPoint(Vector3& point) const;

    // Applies the constraint now (LateUpdate does it every frame).
    void Apply();
    void LateUpdate() override { Apply(); }

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);
};

} // namespace engine
