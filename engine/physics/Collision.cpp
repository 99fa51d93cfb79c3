/*
 * Builds the collision passed to callbacks and finds the object on its other side. Both lookups go
 * through the handles, so callers must expect nullptr.
 */
#include "engine/physics/Collision.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collision::Collision(Ref<Collider> other, Ref<Rigidbody> otherBody, std::vector<ContactPoint> contacts,
                     Vector3 relativeVelocity, Vector3 impulse)
    : collider_(std::move(other)), rigidbody_(std::move(otherBody)), contacts_(std::move(contacts)),
      relativeVelocity_(relativeVelocity), impulse_(impulse) {}

GameObject* Collision::gameObject() const {
    // The body wins over the collider: for a collider on a child object, this returns the object
    // that carries the Rigidbody.
    if (Rigidbody* rb = rigidbody_.Get())
        return &rb->gameObject();
    if (Collider* c = collider_.Get())
        return &c->gameObject();
    return nullptr;
}

Transform* Collision::transform() const {
    GameObject* go = gameObject();
    return go ? &go->transform() : nullptr;
}

} // namespace engine
