#pragma once

namespace engine {

// What the camera brain writes the lens to: the output camera. A rendering camera implements it
// (or an adapter component on the camera's object does), so this module needs no renderer.
class LensTarget {
public:
    virtual ~LensTarget() = default;
    // Vertical field of view in degrees.
    virtual float fieldOfView() const = 0;
    virtual void SetFieldOfView(float degrees) = 0;
    // Width over height of the output, or 0 when unknown (the lens then keeps its own).
    virtual float aspect() const { return 0.f; }
};

} // namespace engine
