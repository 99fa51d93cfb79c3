#pragma once

#include "engine/math/Mathf.h"

#include <iosfwd>
#include <stdexcept>

namespace engine {

// 2D vector (screen, UI and planar maths). == compares exactly; use Approximately for tolerance.
struct Vector2 {
    float x = 0.f; // horizontal component
    float y = 0.f; // vertical component

    // Zero vector.
    constexpr Vector2() = default;
    // Vector from components.
    constexpr Vector2(float inX, float inY) : x(inX), y(inY) {}

    static constexpr Vector2 Zero() { return {0.f, 0.f}; }  // (0, 0)
    static constexpr Vector2 One() { return {1.f, 1.f}; }   // (1, 1)
    static constexpr Vector2 Up() { return {0.f, 1.f}; }    // (0, 1)
    static constexpr Vector2 Down() { return {0.f, -1.f}; } // (0, -1)
    static constexpr Vector2 Left() { return {-1.f, 0.f}; } // (-1, 0)
    static constexpr Vector2 Right() { return {1.f, 0.f}; } // (1, 0)

    // Component by index 0..1; throws std::out_of_range otherwise.
    constexpr float& operator[](int i) {
        switch (i) {
        case 0:
            return x;
        case 1:
            return y;
        default:
            throw std::out_of_range("Vector2 index out of range");
        }
    }
    // Component by index 0..1; throws std::out_of_range otherwise.
    constexpr float operator[](int i) const { return const_cast<Vector2&>(*this)[i]; }

    // Length.
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // Squared length (no square root).
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    // Unit vector in the same direction, or zero when too short to normalise.
    Vector2 Normalized() const {
        float m = Magnitude();
        return m > 1e-5f ? Vector2{x / m, y / m} : Zero();
    }
    // Normalises in place (zero when too short).
    void Normalize() { *this = Normalized(); }

    constexpr Vector2 operator-() const { return {-x, -y}; }
    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    // Component-wise product.
    friend constexpr Vector2 operator*(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // Component-wise quotient.
    friend constexpr Vector2 operator/(Vector2 a, Vector2 b) { return {a.x / b.x, a.y / b.y}; }
    friend constexpr Vector2 operator*(Vector2 a, float d) { return {a.x * d, a.y * d}; }
    friend constexpr Vector2 operator*(float d, Vector2 a) { return {a.x * d, a.y * d}; }
    friend constexpr Vector2 operator/(Vector2 a, float d) { return {a.x / d, a.y / d}; }
    constexpr Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    constexpr Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    constexpr Vector2& operator*=(float d) { return *this = *this * d; }
    constexpr Vector2& operator/=(float d) { return *this = *this / d; }
    // Exact comparison (unlike the engine it stands in for); see Approximately.
    friend constexpr bool operator==(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
    friend constexpr bool operator!=(Vector2 a, Vector2 b) { return !(a == b); }

    // True when a and b are within tolerance of each other.
    static bool Approximately(Vector2 a, Vector2 b, float tolerance = 1e-5f) {
        return (a - b).SqrMagnitude() <= tolerance * tolerance;
    }
    // Dot product.
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    // Distance between points.
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    // Interpolation with t clamped to [0, 1].
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // Interpolation without clamping.
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    // Moves current towards target by at most maxDistanceDelta.
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
        Vector2 d = target - current;
        float sq = d.SqrMagnitude();
        if (sq == 0.f || (maxDistanceDelta >= 0.f && sq <= maxDistanceDelta * maxDistanceDelta))
            return target;
        return current + d / std::sqrt(sq) * maxDistanceDelta;
    }
    // Component-wise product.
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return a * b; }
    // Mirror of direction about the line with the given normal.
    static constexpr Vector2 Reflect(Vector2 direction, Vector2 normal) {
        return direction - 2.f * Dot(normal, direction) * normal;
    }
    // Vector rotated 90 degrees counter-clockwise.
    static constexpr Vector2 Perpendicular(Vector2 d) { return {-d.y, d.x}; }
    // Unsigned angle in degrees between the vectors (0 if either is near zero).
    static float Angle(Vector2 from, Vector2 to) {
        float denom = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
        if (denom < 1e-15f)
            return 0.f;
        return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.f, 1.f)) * Mathf::Rad2Deg;
    }
    // Angle in degrees, positive counter-clockwise from `from` to `to`.
    static float SignedAngle(Vector2 from, Vector2 to) {
        return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
    }
    // Vector shortened to at most maxLength.
    static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
        float sq = v.SqrMagnitude();
        if (sq > maxLength * maxLength)
            return v / std::sqrt(sq) * maxLength;
        return v;
    }
    // Component-wise minimum.
    static constexpr Vector2 Min(Vector2 a, Vector2 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    // Component-wise maximum.
    static constexpr Vector2 Max(Vector2 a, Vector2 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    // Critically damped spring towards target (see Mathf::SmoothDamp); deltaTime is explicit.
    static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);
};

// Prints "(x, y)" (test failure messages).
std::ostream& operator<<(std::ostream& os, const Vector2& v);

} // namespace engine
