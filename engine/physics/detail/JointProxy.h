#pragma once

#include "engine/physics/detail/Bullet.h"

#include <memory>

namespace engine {
class Joint;
} // namespace engine

namespace engine::detail {

struct BodyProxy;
class PhysicsScene;

// Bullet-side state of one registered joint.
struct JointProxy {
    PhysicsScene* scene = nullptr;
    Joint* joint = nullptr;
    bool dirty = true;
    bool warned = false;
    BodyProxy* a = nullptr; // the own body
    BodyProxy* b = nullptr; // the connected body, nullptr for the world
    std::unique_ptr<btTypedConstraint> constraint;
};

} // namespace engine::detail
