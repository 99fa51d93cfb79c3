#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <iosfwd>
#include <stdexcept>

namespace engine {

// 4D vector (homogeneous points, shader parameters). == compares exactly.
struct Vector4 {
    float x = 0.f; // first component
    float y = 0.f; // second component
    float z = 0.f; // third component
    float w = 0.f; // fourth component

    // Zero vector.
    constexpr Vector4() = default;
    // Vector from components.
    constexpr Vector4(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}
    // Vector with w = 0.
    constexpr Vector4(float inX, float inY, float inZ) : x(inX), y(inY), z(inZ), w(0.f) {}
    // Widens a Vector3 (w = 0), implicitly like the engine.
    constexpr Vector4(Vector3 v) : x(v.x), y(v.y), z(v.z), w(0.f) {}
    // Widens a Vector2 (z = w = 0).
    constexpr Vector4(Vector2 v) : x(v.x), y(v.y), z(0.f), w(0.f) {}
    // Drops w.
    constexpr operator Vector3() const { return {x, y, z}; }

    static constexpr Vector4 Zero() { return {0.f, 0.f, 0.f, 0.f}; } // (0, 0, 0, 0)
    static constexpr Vector4 One() { return {1.f, 1.f, 1.f, 1.f}; }  // (1, 1, 1, 1)

    // Component by index 0..3; throws std::out_of_range otherwise.
    constexpr float& operator[](int i) {
        switch (i) {
        case 0:
            return x;
        case 1:
            return y;
        case 2:
            return z;
        case 3:
            return w;
        default:
            throw std::out_of_range("Vector4 index out of range");
        }
    }
    // Component by index 0..3; throws std::out_of_range otherwise.
    constexpr float operator[](int i) const { return const_cast<Vector4&>(*this)[i]; }

    // Length.
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Squared length.
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    // Unit vector in the same direction, or zero when too short.
    Vector4 Normalized() const {
        float m = Magnitude();
        return m > 1e-5f ? *this / m : Zero();
    }
    // Normalises in place.
    void Normalize() { *this = Normalized(); }

    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    friend constexpr Vector4 operator+(Vector4 a, Vector4 b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
    }
    friend constexpr Vector4 operator-(Vector4 a, Vector4 b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
    }
    friend constexpr Vector4 operator*(Vector4 a, float d) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
    friend constexpr Vector4 operator*(float d, Vector4 a) { return a * d; }
    friend constexpr Vector4 operator/(Vector4 a, float d) { return {a.x / d, a.y / d, a.z / d, a.w / d}; }
    constexpr Vector4& operator+=(Vector4 o) { return *this = *this + o; }
    constexpr Vector4& operator-=(Vector4 o) { return *this = *this - o; }
    constexpr Vector4& operator*=(float d) { return *this = *this * d; }
    constexpr Vector4& operator/=(float d) { return *this = *this / d; }
    // Exact comparison; see Approximately.
    friend constexpr bool operator==(Vector4 a, Vector4 b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
    friend constexpr bool operator!=(Vector4 a, Vector4 b) { return !(a == b); }

    // True when a and b are within tolerance of each other.
    static bool Approximately(Vector4 a, Vector4 b, float tolerance = 1e-5f) {
        return (a - b).SqrMagnitude() <= tolerance * tolerance;
    }
    // Dot product.
    static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Distance between points.
    static float Distance(Vector4 a, Vector4 b) { return (a - b).Magnitude(); }
    // Interpolation with t clamped to [0, 1].
    static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // Interpolation without clamping.
    static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) { return a + (b - a) * t; }
    // Moves current towards target by at most maxDistanceDelta.
    static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
        Vector4 d = target - current;
        float sq = d.SqrMagnitude();
        if (sq == 0.f || (maxDistanceDelta >= 0.f && sq <= maxDistanceDelta * maxDistanceDelta))
            return target;
        return current + d / std::sqrt(sq) * maxDistanceDelta;
    }
    // Component-wise product.
    static constexpr Vector4 Scale(Vector4 a, Vector4 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    // Component-wise minimum.
    static constexpr Vector4 Min(Vector4 a, Vector4 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
    }
    // Component-wise maximum.
    static constexpr Vector4 Max(Vector4 a, Vector4 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
    }
};

// Prints "(x, y, z, w)" (test failure messages).
std::ostream& operator<<(std::ostream& os, const Vector4& v);

} // namespace engine
