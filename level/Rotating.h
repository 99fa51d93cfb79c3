#pragma once

#include "engine/math/Vector3.h"
#include "game/KXBehaviour.h"

namespace Karvex {

// Spins its object about a local axis at a constant speed while enabled.
class Rotating : public KXBehaviour {
public:
    // Degrees per second.
    float speed = 20.f;
    // Axis in the object's own space.
    engine::Vector3 axis{0.f, 1.f, 0.f};

    void Update() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
