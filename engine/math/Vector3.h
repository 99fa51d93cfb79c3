#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

#include <iosfwd>
#include <stdexcept>

namespace engine {

// 3D vector in the engine's left-handed space (X right, Y up, Z forward).
// == compares exactly (the engine it stands in for compares with a tolerance); use Approximately.
struct Vector3 {
    float x = 0.f; // right component
    float y = 0.f; // up component
    float z = 0.f; // forward component

    // Zero vector.
    constexpr Vector3() = default;
    // Vector from components.
    constexpr Vector3(float inX, float inY, float inZ) : x(inX), y(inY), z(inZ) {}
    // Vector with z = 0.
    constexpr Vector3(float inX, float inY) : x(inX), y(inY), z(0.f) {}
    // Widens a Vector2 (z = 0), implicitly like the engine.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.f) {}
    // Drops z, implicitly like the engine.
    constexpr operator Vector2() const { return {x, y}; }

    static constexpr Vector3 Zero() { return {0.f, 0.f, 0.f}; }    // (0, 0, 0)
    static constexpr Vector3 One() { return {1.f, 1.f, 1.f}; }     // (1, 1, 1)
    static constexpr Vector3 Up() { return {0.f, 1.f, 0.f}; }      // (0, 1, 0)
    static constexpr Vector3 Down() { return {0.f, -1.f, 0.f}; }   // (0, -1, 0)
    static constexpr Vector3 Left() { return {-1.f, 0.f, 0.f}; }   // (-1, 0, 0)
    static constexpr Vector3 Right() { return {1.f, 0.f, 0.f}; }   // (1, 0, 0)
    static constexpr Vector3 Forward() { return {0.f, 0.f, 1.f}; } // (0, 0, 1)
    static constexpr Vector3 Back() { return {0.f, 0.f, -1.f}; }   // (0, 0, -1)

    // Component by index 0..2; throws std::out_of_range otherwise.
    constexpr float& operator[](int i) {
        switch (i) {
        case 0:
            return x;
        case 1:
            return y;
        case 2:
            return z;
        default:
            throw std::out_of_range("Vector3 index out of range");
        }
    }
    // Component by index 0..2; throws std::out_of_range otherwise.
    constexpr float operator[](int i) const { return const_cast<Vector3&>(*this)[i]; }

    // Length.
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // Squared length (no square root).
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    // Unit vector in the same direction, or zero when too short to normalise.
    Vector3 Normalized() const {
        float m = Magnitude();
        return m > 1e-5f ? Vector3{x / m, y / m, z / m} : Zero();
    }
    // Normalises in place (zero when too short).
    void Normalize() { *this = Normalized(); }

    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator*(Vector3 a, float d) { return {a.x * d, a.y * d, a.z * d}; }
    friend constexpr Vector3 operator*(float d, Vector3 a) { return {a.x * d, a.y * d, a.z * d}; }
    friend constexpr Vector3 operator/(Vector3 a, float d) { return {a.x / d, a.y / d, a.z / d}; }
    constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    constexpr Vector3& operator*=(float d) { return *this = *this * d; }
    constexpr Vector3& operator/=(float d) { return *this = *this / d; }
    // Exact comparison; see Approximately.
    friend constexpr bool operator==(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
    friend constexpr bool operator!=(Vector3 a, Vector3 b) { return !(a == b); }

    // True when a and b are within tolerance of each other (the engine's == uses 1e-5).
    static bool Approximately(Vector3 a, Vector3 b, float tolerance = 1e-5f) {
        return (a - b).SqrMagnitude() <= tolerance * tolerance;
    }
    // Dot product.
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Cross product; Cross(Up, Forward) == Right in this left-handed space.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // Distance between points.
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    // Interpolation with t clamped to [0, 1].
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // Interpolation without clamping.
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    // Moves current towards target by at most maxDistanceDelta.
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
    // Component-wise product.
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Projection of v onto onNormal (zero when onNormal is near zero).
    static Vector3 Project(Vector3 v, Vector3 onNormal);
    // v with its component along planeNormal removed.
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
    // Mirror of direction about the plane with the given normal.
    static constexpr Vector3 Reflect(Vector3 direction, Vector3 normal) {
        return direction - 2.f * Dot(normal, direction) * normal;
    }
    // Unsigned angle in degrees between the vectors (0 if either is near zero).
    static float Angle(Vector3 from, Vector3 to);
    // Angle in degrees from `from` to `to`, signed by Dot(axis, Cross(from, to)).
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
    // Vector shortened to at most maxLength.
    static Vector3 ClampMagnitude(Vector3 v, float maxLength);
    // Component-wise minimum.
    static constexpr Vector3 Min(Vector3 a, Vector3 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    // Component-wise maximum.
    static constexpr Vector3 Max(Vector3 a, Vector3 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    // Spherical interpolation of directions (lengths interpolated linearly), t clamped.
    static Vector3 Slerp(Vector3 a, Vector3 b, float t);
    // Rotates current towards target by at most maxRadiansDelta, length by at most maxMagnitudeDelta.
    static Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta,
                                 float maxMagnitudeDelta);
    // Critically damped spring towards target (see Mathf::SmoothDamp); deltaTime is explicit.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);
};

// Prints "(x, y, z)" (test failure messages).
std::ostream& operator<<(std::ostream& os, const Vector3& v);

} // namespace engine
