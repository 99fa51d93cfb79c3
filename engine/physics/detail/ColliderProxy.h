#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/detail/Bullet.h"

#include <cstdint>
#include <memory>

namespace engine {
class Collider;
class Rigidbody;
} // namespace engine

namespace engine::detail {

struct BodyProxy;
class PhysicsScene;

// Bullet-side state of one registered collider.
struct ColliderProxy {
    PhysicsScene* scene = nullptr;
    Collider* collider = nullptr;
    BodyProxy* body = nullptr; // the body it belongs to (solid child or attached trigger)
    bool trigger = false;
    int layer = 0;
    bool attachDirty = true; // re-resolve the body
    bool shapeDirty = true;  // rebuild the standalone object
    int childIndex = -1;     // index in the body's compound (solid children)
    uint32_t transformVersion = 0;
    bool versionKnown = false;
    // Pose relative to the body's transform and scale, to notice children that moved.
    Vector3 relPosition;
    Quaternion relRotation;
    Vector3 scale;
    // Static colliders and triggers get an object of their own.
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> triangles;
    std::unique_ptr<btCollisionObject> object;
    bool IsChild() const { return body != nullptr && !trigger; }
};

} // namespace engine::detail
