#pragma once

namespace engine {

class TypeRegistry;

class LensTarget;

// The lens a virtual camera asks for.
struct LensSettings {
    // Vertical field of view in degrees.
    float fieldOfView = 60.f;
    // Width over height, used to place targets horizontally; kept in step with the output camera.
    float aspect = 9.f / 19.5f;

    // `base` with the lens of `camera` (its aspect only when it reports one).
    static LensSettings FromCamera(const LensTarget& camera, LensSettings base);

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);
};

} // namespace engine
