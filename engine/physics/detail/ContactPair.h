#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {
class Collider;
class Rigidbody;
} // namespace engine

namespace engine::detail {

// Which callback a pair raises in the dispatch under way.
enum class ContactPhase : uint8_t { None, Enter, Stay, Exit };

// One touching pair as seen after a step; `a` has the lower instance id.
struct ContactPair {
    int32_t idA = 0, idB = 0; // instance ids of a and b: the pair's key
    Ref<Collider> a, b;
    bool trigger = false;
    struct Point {
        Vector3 point, normalTowardsA;
        float separation = 0.f;
        float impulse = 0.f; // along normalTowardsA
    };
    std::vector<Point> points;
    Vector3 impulseOnA;
    Vector3 velocityA, velocityB;
    ContactPhase phase = ContactPhase::None;
    bool dropped = false; // a collider of the pair left or changed kind: the pair no longer counts
};

// The pairs of one step. Entries are reused from step to step so that their point buffers are
// not allocated again; `order` lists the distinct pairs by key.
struct ContactPairBuffer {
    std::vector<ContactPair> entries; // the first `used` belong to this step
    size_t used = 0;
    std::vector<uint32_t> order; // indices into entries, sorted by (idA, idB), one per pair
};

} // namespace engine::detail
