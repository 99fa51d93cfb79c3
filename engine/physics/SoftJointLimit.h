#pragma once

namespace engine {

class TypeRegistry;

// One angular limit of a character joint, in degrees.
struct SoftJointLimit {
    float limit = 0.f; // the limit angle

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);
};

} // namespace engine
