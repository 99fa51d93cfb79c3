/*
 * Pushes a tagged runner away on contact, then ignores contacts for a while. OnCollisionEnter
 * clears _canBounce, and Update counts the rest in _elapsedTime and sets the flag again.
 */
#include "level/BouncePole.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TransformTweens.h"

namespace Karvex {

void BouncePole::Update() {
    if (_canBounce)
        return;
    if (_elapsedTime >= BOUNCE_DELAY) {
        _elapsedTime = 0.f;
        _canBounce = true;
    }
    _elapsedTime += engine::Time::DeltaTime();
}

void BouncePole::OnCollisionEnter(const engine::Collision& collision) {
    engine::Collider* other = collision.collider();
    if (!_canBounce || !other || !(other->CompareTag("Player") || other->CompareTag("AI")))
        return;
    engine::Rigidbody* body = other->attachedRigidbody();
    // Returning here leaves _canBounce set, so a collider without a body does not use up the
    // bounce.
    if (!body) {
        if (!_reportedNoBody)
            engine::Log::Error("BouncePole '" + gameObject().name() + "': '" + other->gameObject().name() +
                                   "' has no rigid body to throw",
                               this);
        _reportedNoBody = true;
        return;
    }
    _canBounce = false;
    engine::Vector3 d = body->position() - transform().position();
    // Height is dropped before normalising, so it takes no strength from the push: an offset of
    // (3, 4, 0) becomes (1, 0, 0).
    d.y = 0.f;
    // A body straight above the centre gets no push, but the pole still rests and plays its punch.
    d = d.Magnitude() > 0.00001f ? d.Normalized() : engine::Vector3::Zero();
    body->AddForce(d * BOUNCE_FORCE, engine::ForceMode::Acceleration);
    engine::TweenPunchScale(transform(), {0.5f, 0.f, 0.5f}, 0.2f, 1, 1.f);
}

void BouncePole::Register(engine::TypeRegistry& r) {
    r.Component<BouncePole>("BouncePole");
}

} // namespace Karvex
