#pragma once

#include "engine/math/Vector3.h"

#include <limits>

namespace engine {

// Result of projecting a point on a spline.
struct SplineNearest {
    // Normalised parameter of the nearest point.
    float t = 0.f;
    // The nearest point on the curve.
    Vector3 position = Vector3::Zero();
    // Distance from the projected point to `position` (infinite for an empty spline).
    float distance = std::numeric_limits<float>::infinity();
};

} // namespace engine
