#pragma once

namespace engine {

// How a knot's tangents are obtained.
enum class TangentMode {
    // Straight segments to the neighbours, at even speed.
    Linear,
    // Smooth curve through the knots (Catmull-Rom style), tangents computed from the neighbours.
    AutoSmooth,
    // The knot's own tangentIn and tangentOut (cubic Bezier handles).
    Bezier,
};

} // namespace engine
