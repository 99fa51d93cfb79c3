#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/spline/TangentMode.h"

namespace engine {

class TypeRegistry;

// One knot of a spline, in the spline's own space.
struct BezierKnot {
    // Where the curve passes.
    Vector3 position = Vector3::Zero();
    // Handle before the knot, relative to position (used in Bezier mode).
    Vector3 tangentIn = Vector3::Zero();
    // Handle after the knot, relative to position (used in Bezier mode).
    Vector3 tangentOut = Vector3::Zero();
    // Orientation; its up axis gives the curve's up vector at the knot.
    Quaternion rotation = Quaternion::Identity();
    // Width carried by the knot (a route's width), interpolated along the curve.
    float size = 1.f;
    // How the tangents are obtained.
    TangentMode mode = TangentMode::AutoSmooth;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);
};

} // namespace engine
