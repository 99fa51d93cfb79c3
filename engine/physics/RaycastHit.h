#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// One hit of a ray cast or a sweep. Safe to keep in a reused buffer: the collider is a handle.
struct RaycastHit {
    Vector3 point;          // where the ray or the swept shape touched, in world space
    Vector3 normal;         // surface normal at the point (see Physics for sweeps that start in contact)
    float distance = 0.f;   // distance along the cast direction
    Ref<Collider> collider; // the collider hit (empty for a default hit or once destroyed)
    int triangleIndex = -1; // triangle of a mesh collider, else -1

    // The rigid body the collider belongs to, or nullptr.
    Rigidbody* rigidbody() const;
    // The transform of the rigid body when there is one, else of the collider (nullptr without).
    Transform* transform() const;
};

} // namespace engine
