#pragma once

namespace engine {

class TypeRegistry;

// Angular limits of a hinge, in degrees.
struct JointLimits {
    float min = 0.f; // lowest angle
    float max = 0.f; // highest angle

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);
};

} // namespace engine
