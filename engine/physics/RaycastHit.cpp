/*
 * Both lookups follow the collider handle at call time, yielding nullptr once it is empty.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
    if (!collider)
        return nullptr;
    // A hit on a body's child collider gives the body's transform, not the child's.
    if (Rigidbody* rb = collider->attachedRigidbody())
        return &rb->transform();
    return &collider->transform();
}

} // namespace engine
