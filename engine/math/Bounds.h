#pragma once

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

#include <iosfwd>

namespace engine {

// Axis-aligned box given by its centre and half-size. == compares exactly.
struct Bounds {
    Vector3 center;  // middle point
    Vector3 extents; // half the size on each axis

    // Empty box at the origin.
    constexpr Bounds() = default;
    // Box from its centre and full size (as the engine's constructor takes size, not extents).
    constexpr Bounds(Vector3 inCenter, Vector3 size) : center(inCenter), extents(size * 0.5f) {}

    constexpr Vector3 size() const { return extents * 2.f; }   // full size
    constexpr Vector3 min() const { return center - extents; } // smallest corner
    constexpr Vector3 max() const { return center + extents; } // largest corner
    // Sets the full size, keeping the centre.
    constexpr void SetSize(Vector3 s) { extents = s * 0.5f; }
    // Sets the box from its corners.
    constexpr void SetMinMax(Vector3 mn, Vector3 mx) {
        extents = (mx - mn) * 0.5f;
        center = mn + extents;
    }

    // True when point is inside or on the surface.
    constexpr bool Contains(Vector3 p) const {
        Vector3 mn = min(), mx = max();
        return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
    }
    // Grows the box to include point.
    constexpr void Encapsulate(Vector3 p) { SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
    // Grows the box to include another box.
    constexpr void Encapsulate(const Bounds& b) {
        SetMinMax(Vector3::Min(min(), b.min()), Vector3::Max(max(), b.max()));
    }
    // Grows the full size by amount on every axis.
    constexpr void Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }
    // Grows the full size by amount per axis.
    constexpr void Expand(Vector3 amount) { extents += amount * 0.5f; }
    // True when the boxes overlap or touch.
    constexpr bool Intersects(const Bounds& b) const {
        Vector3 mn = min(), mx = max(), bmn = b.min(), bmx = b.max();
        return mn.x <= bmx.x && mx.x >= bmn.x && mn.y <= bmx.y && mx.y >= bmn.y && mn.z <= bmx.z &&
               mx.z >= bmn.z;
    }
    // Nearest point of the box to p (p itself when inside).
    constexpr Vector3 ClosestPoint(Vector3 p) const { return Vector3::Max(min(), Vector3::Min(max(), p)); }
    // Squared distance from p to the box (0 inside).
    constexpr float SqrDistance(Vector3 p) const { return (ClosestPoint(p) - p).SqrMagnitude(); }
    // True when the ray hits the box.
    bool IntersectRay(const Ray& ray) const {
        float d = 0.f;
        return IntersectRay(ray, d);
    }
    // True when the ray hits the box; distance is where it enters (negative when it starts inside).
    bool IntersectRay(const Ray& ray, float& distance) const;

    friend constexpr bool operator==(const Bounds& a, const Bounds& b) {
        return a.center == b.center && a.extents == b.extents;
    }
    friend constexpr bool operator!=(const Bounds& a, const Bounds& b) { return !(a == b); }
};

// Prints "Center: (..), Extents: (..)" (test failure messages).
std::ostream& operator<<(std::ostream& os, const Bounds& b);

} // namespace engine
