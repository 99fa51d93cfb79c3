#pragma once

#include "engine/math/Vector3.h"

#include <iosfwd>

namespace engine {

// Half-line from origin along a unit direction.
struct Ray {
    Vector3 origin;                         // start point
    Vector3 direction = Vector3::Forward(); // unit direction

    // Ray from the origin along +Z.
    constexpr Ray() = default;
    // Ray from inOrigin along inDirection (normalised here).
    Ray(Vector3 inOrigin, Vector3 inDirection) : origin(inOrigin), direction(inDirection.Normalized()) {}

    // Point at distance along the ray.
    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Prints "Origin: (..), Dir: (..)" (test failure messages).
std::ostream& operator<<(std::ostream& os, const Ray& r);

} // namespace engine
