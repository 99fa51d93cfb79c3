#pragma once

#include "engine/math/Vector3.h"
#include "engine/spline/SplineHandle.h"

#include <vector>

namespace engine {

// One spline joined at a junction.
struct SplineConnection {
    // The joined spline.
    SplineHandle spline;
    // The linked knot of that spline.
    int knot = -1;
    // Parameter of that knot on that spline.
    float t = 0.f;
};

// A junction met on a spline: linked knots seen from one of them.
struct SplineJunction {
    // World position of the knot on the queried spline.
    Vector3 position = Vector3::Zero();
    // Parameter of that knot on the queried spline.
    float t = 0.f;
    // Every linked knot, the queried one included, in link order.
    std::vector<SplineConnection> connections;
};

} // namespace engine
