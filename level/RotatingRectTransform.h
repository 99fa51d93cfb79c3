#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/KXBehaviour.h"

namespace engine {
class RectTransform;
}

namespace Karvex {

// Spins a user-interface rectangle; without one its object is removed when it wakes.
class RotatingRectTransform : public KXBehaviour {
public:
    // What spins.
    engine::Ref<engine::RectTransform> rectTransform;
    // Euler weights of the spin.
    engine::Vector3 rotationAxis{0.f, 0.f, 1.f};
    // Degrees per second.
    float rotationSpeed = 90.f;

    void Awake() override;
    void Update() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
