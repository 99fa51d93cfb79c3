#pragma once

#include "engine/math/Vector3.h"

#include <iosfwd>

namespace engine {

// Rotation as a unit quaternion, with the engine's conventions: Euler angles in degrees applied
// Z first, then X, then Y (Euler(x, y, z) == AngleAxis(y, Up) * AngleAxis(x, Right) * AngleAxis(z,
// Forward)); positive angles turn clockwise when looking along the axis (left-handed).
struct Quaternion {
    float x = 0.f; // vector part x
    float y = 0.f; // vector part y
    float z = 0.f; // vector part z
    float w = 1.f; // scalar part

    // Identity rotation.
    constexpr Quaternion() = default;
    // Quaternion from raw components (not normalised).
    constexpr Quaternion(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}

    // No rotation.
    static constexpr Quaternion Identity() { return {0.f, 0.f, 0.f, 1.f}; }
    // Rotation from Euler angles in degrees (Z, then X, then Y).
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    // Rotation from Euler angles in degrees (Z, then X, then Y).
    static Quaternion Euler(Vector3 eulerDeg) { return Euler(eulerDeg.x, eulerDeg.y, eulerDeg.z); }
    // Rotation of angleDeg degrees about axis (normalised here; identity for a zero axis).
    static Quaternion AngleAxis(float angleDeg, Vector3 axis);
    // Rotation whose forward (0,0,1) maps to forward and whose up lies in the forward/up plane.
    // Identity for a zero forward; when up is parallel to forward, the shortest turn from (0,0,1).
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    // Shortest rotation taking direction from onto direction to.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    // Spherical interpolation, t clamped to [0, 1], along the shorter arc.
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    // Spherical interpolation without clamping t.
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    // Normalised linear interpolation, t clamped, along the shorter arc.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    // Normalised linear interpolation without clamping t.
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    // Rotates from towards to by at most maxDegreesDelta.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
    // Angle in degrees between two rotations.
    static float Angle(Quaternion a, Quaternion b);
    // Inverse rotation.
    static Quaternion Inverse(Quaternion q);
    // 4D dot product.
    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Unit quaternion in the same direction (identity when near zero).
    static Quaternion Normalize(Quaternion q);
    // True when both describe (nearly) the same rotation, q and -q included.
    static bool Approximately(Quaternion a, Quaternion b, float toleranceDeg = 1e-3f);

    // Euler angles in degrees, each in [0, 360).
    Vector3 EulerAngles() const;
    // Unit quaternion in the same direction.
    Quaternion Normalized() const { return Normalize(*this); }
    // Normalises in place.
    void Normalize() { *this = Normalize(*this); }
    // Angle in degrees and unit axis of this rotation.
    void ToAngleAxis(float& angleDeg, Vector3& axis) const;

    // Composition: (a * b) applies b first, then a.
    friend constexpr Quaternion operator*(Quaternion a, Quaternion b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    // Rotates a point or direction.
    friend constexpr Vector3 operator*(Quaternion q, Vector3 v) {
        // v + 2w(u x v) + 2u x (u x v), with u the vector part.
        Vector3 u{q.x, q.y, q.z};
        Vector3 t = 2.f * Vector3::Cross(u, v);
        return v + q.w * t + Vector3::Cross(u, t);
    }
    // Same rotation, as the engine compares: dot close to 1 (q and -q differ).
    friend bool operator==(Quaternion a, Quaternion b) { return Dot(a, b) > 1.f - 1e-6f; }
    friend bool operator!=(Quaternion a, Quaternion b) { return !(a == b); }
};

// Prints "(x, y, z, w)" (test failure messages).
std::ostream& operator<<(std::ostream& os, const Quaternion& q);

} // namespace engine
