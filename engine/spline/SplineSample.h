#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// The curve at one parameter.
struct SplineSample {
    // Normalised parameter the sample was taken at.
    float t = 0.f;
    // Point on the curve.
    Vector3 position = Vector3::Zero();
    // Unit direction of travel.
    Vector3 tangent = Vector3::Forward();
    // Unit up vector, perpendicular to the tangent.
    Vector3 up = Vector3::Up();
    // Interpolated knot size (width).
    float size = 1.f;
};

} // namespace engine
