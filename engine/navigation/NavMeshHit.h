#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// Result of a navigation mesh query (sample, raycast, closest edge).
struct NavMeshHit {
    Vector3 position;     // the point found
    Vector3 normal;       // edge or wall normal (zero for samples)
    float distance = 0.f; // distance from the query's source
    int mask = 0;         // area bit of the polygon found
    bool hit = false;     // whether something was found or blocked the ray
};

} // namespace engine
