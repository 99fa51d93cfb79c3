#pragma once

#include "engine/core/Ref.h"
#include "game/KXBehaviour.h"

namespace engine {
class Renderer;
class Rigidbody;
} // namespace engine

namespace Karvex {

// A cannon's ball: a hazard until it has spent more than 0.25 s (in total) slower than 3 units/s;
// then it fades to grey over 1 s, loses its tag and stops checking.
class CannonBall : public KXBehaviour {
public:
    // Below this speed the ball counts as slow.
    static constexpr float SLOW_SPEED = 3.f;
    // Total slow seconds before it turns harmless.
    static constexpr float STEADY_TIME = 0.25f;

    // Still a hazard.
    bool isActive() const { return _isActive; }
    // Seconds spent slow so far.
    float steadyTimer() const { return _steadyTimer; }

    void Awake() override;
    void FixedUpdate() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    bool _isActive = false;
    float _steadyTimer = 0.f;
    engine::Ref<engine::Rigidbody> _rigidbody;
    engine::Ref<engine::Renderer> _renderer;
};

} // namespace Karvex
