#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include <vector>

namespace engine {
class Collider;
class Rigidbody;
} // namespace engine

namespace engine::detail {

// One touching pair as seen after a step; `a` has the lower instance id.
struct ContactPair {
    Ref<Collider> a, b;
    bool trigger = false;
    struct Point {
        Vector3 point, normalTowardsA;
        float separation = 0.f;
    };
    std::vector<Point> points;
    Vector3 impulseOnA;
    Vector3 velocityA, velocityB;
};

} // namespace engine::detail
