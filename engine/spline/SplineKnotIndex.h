#pragma once

namespace engine {

class TypeRegistry;

// Names one knot of one spline inside a container.
struct SplineKnotIndex {
    // Index of the spline in its container.
    int spline = -1;
    // Index of the knot in that spline.
    int knot = -1;

    friend bool operator==(const SplineKnotIndex&, const SplineKnotIndex&) = default;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);
};

} // namespace engine
