#pragma once

#include "engine/math/Vector2.h"
#include "game/KXBehaviour.h"

#include <memory>

namespace engine {
class Material;
class Prefab;
} // namespace engine

namespace Karvex {

// Water: its texture sways in a circle, ragdoll parts ("Ragdoll") float up in it, and a part
// that falls in faster than 2 units/s gets a splash (`waterEffect`, which must end by itself).
class WaterBehaviour : public KXBehaviour {
public:
    // Speed a part must exceed to splash.
    static constexpr float SPLASH_SPEED = 2.f;

    // The splash; without it the water ignores ragdoll parts.
    std::shared_ptr<engine::Prefab> waterEffect;
    // Slot of its renderer swayed.
    int materialIndex = 0;
    // Amplitude of the sway per axis.
    engine::Vector2 scrollSpeed;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    std::shared_ptr<engine::Material> _render;
};

} // namespace Karvex
