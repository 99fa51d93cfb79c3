/*
 * Ties a registered Rigidbody to its Bullet objects and holds the input gathered for its next
 * step. It owns the shapes, triangle meshes and body, while the scene, component and child
 * colliders are plain pointers it does not free.
 */
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/detail/Bullet.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Collider;
class Rigidbody;
} // namespace engine

namespace engine::detail {

struct ColliderProxy;
class PhysicsScene;

// Bullet-side state of one registered rigid body.
struct BodyProxy {
    PhysicsScene* scene = nullptr;
    Rigidbody* rb = nullptr;
    bool dirty = true;
    bool kinematic = false;
    bool shapeless = false;
    int depth = 0;
    uint32_t layerBits = 0;
    uint32_t transformVersion = 0;
    Vector3 comLocal;
    std::vector<ColliderProxy*> children;
    // Members are destroyed in reverse order, so the body goes before the shape it uses, and that
    // shape before these parts.
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    std::vector<std::unique_ptr<btTriangleMesh>> childTriangles;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btRigidBody> body;
    // Gathered until the next step.
    Vector3 force, torque, deltaV, deltaW;
    // Separate flags are needed because a zero position is a valid target.
    bool hasMovePosition = false, hasMoveRotation = false;
    Vector3 movePosition;
    Quaternion moveRotation;
    Vector3 preStepVelocity;
    // Bookkeeping of the step in progress.
    bool kinematicMoved = false;
    bool dynamicMoved = false;
    Vector3 velocityBeforeMove, moveVelocity;
};

} // namespace engine::detail
