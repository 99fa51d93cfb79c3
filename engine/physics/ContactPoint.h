#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;

// One point of a contact between two colliders, seen from the receiving side.
struct ContactPoint {
    Vector3 point;               // contact position in world space
    Vector3 normal;              // unit normal pointing from the other collider towards this one
    float separation = 0.f;      // distance between the surfaces (negative when they overlap)
    Ref<Collider> thisCollider;  // the receiver's collider
    Ref<Collider> otherCollider; // the other collider
};

} // namespace engine
