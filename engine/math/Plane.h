#pragma once

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

#include <iosfwd>

namespace engine {

// Infinite plane: points p with Dot(normal, p) + distance == 0 (normal is unit length).
struct Plane {
    Vector3 normal = Vector3::Up(); // unit normal, pointing to the positive side
    float distance = 0.f;           // signed distance of the origin from the plane

    // The XZ plane through the origin, facing up.
    constexpr Plane() = default;
    // Plane with the given normal (normalised here) through inPoint.
    Plane(Vector3 inNormal, Vector3 inPoint)
        : normal(inNormal.Normalized()), distance(-Vector3::Dot(normal, inPoint)) {}
    // Plane with the given normal (normalised here) and origin distance d.
    Plane(Vector3 inNormal, float d) : normal(inNormal.Normalized()), distance(d) {}
    // Plane through three points, normal from the clockwise winding a, b, c (left-handed).
    Plane(Vector3 a, Vector3 b, Vector3 c)
        : normal(Vector3::Cross(b - a, c - a).Normalized()), distance(-Vector3::Dot(normal, a)) {}

    // Signed distance from point (positive on the normal's side).
    constexpr float GetDistanceToPoint(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }
    // True when point is on the positive side.
    constexpr bool GetSide(Vector3 p) const { return GetDistanceToPoint(p) > 0.f; }
    // True when both points are on the same side.
    constexpr bool SameSide(Vector3 a, Vector3 b) const {
        float da = GetDistanceToPoint(a), db = GetDistanceToPoint(b);
        return (da > 0.f && db > 0.f) || (da <= 0.f && db <= 0.f);
    }
    // Projection of point onto the plane.
    constexpr Vector3 ClosestPointOnPlane(Vector3 p) const { return p - normal * GetDistanceToPoint(p); }
    // Distance along the ray to the plane in enter. True when hit in front of the origin; for a
    // plane behind, enter is negative and false is returned; for a parallel ray, enter is 0.
    bool Raycast(const Ray& ray, float& enter) const;
    // Plane facing the other way.
    constexpr Plane Flipped() const {
        Plane p;
        p.normal = -normal;
        p.distance = -distance;
        return p;
    }
    // Turns the plane to face the other way.
    constexpr void Flip() { *this = Flipped(); }
    // Moves the plane (every point of it) by translation.
    constexpr void Translate(Vector3 translation) { distance -= Vector3::Dot(normal, translation); }
};

// Prints "(normal:(..), distance:..)" (test failure messages).
std::ostream& operator<<(std::ostream& os, const Plane& p);

} // namespace engine
