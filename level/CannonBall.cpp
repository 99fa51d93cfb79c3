/*
 * Watches the ball's speed on each physics step and retires it once it has been slow for long
 * enough. Awake must run first, as it arms the ball and finds its body.
 */
#include "level/CannonBall.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderTweens.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"

namespace Karvex {

void CannonBall::Awake() {
    KXBehaviour::Awake();
    _isActive = true;
    _rigidbody = GetComponent<engine::Rigidbody>();
    _renderer = GetComponentInChildren<engine::Renderer>(true);
}

void CannonBall::FixedUpdate() {
    if (!_isActive || !_rigidbody)
        return;
    // The timer is never reset, so separate slow spells add up: with 0.02 s steps, the 13th slow
    // step (0.26 s) passes the limit.
    if (_rigidbody->velocity().Magnitude() < SLOW_SPEED)
        _steadyTimer += engine::Time::FixedDeltaTime();
    if (_steadyTimer <= STEADY_TIME)
        return;
    if (_renderer)
        engine::TweenColor(*_renderer, engine::Color{87.f / 255.f, 87.f / 255.f, 87.f / 255.f, 1.f}, 1.f)
            .SetEase(engine::Ease::Linear);
    _isActive = false;
    gameObject().SetTag("Untagged");
    SetEnabled(false);
}

void CannonBall::Register(engine::TypeRegistry& r) {
    r.Component<CannonBall>("CannonBall");
}

} // namespace Karvex
