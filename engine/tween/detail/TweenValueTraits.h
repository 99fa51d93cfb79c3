/*
 * Gives value tweens one set of operations over numbers, vectors, colours and rotations.
 * ValueTweener blends with Lerp, takes its change from Sub, builds relative ends and incremental
 * cycles with Add and Times, and divides Distance by a speed to get a duration. The operations
 * must agree: Add(b, Sub(a, b)) has to give back a, or incremental cycles would not join up. The
 * general template suits types with +, -, scaling by a float and Magnitude; the others are
 * specialised.
 */
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <cmath>

namespace engine::detail {

// Arithmetic a value tween needs of its value type: blend, add (relative ends and incremental
// cycles), difference, repeat a difference, and a distance for speed-based tweens.
template <class T> struct TweenValueTraits {
    // t is not clamped, so eases that overshoot carry the value past a or b.
    static T Lerp(const T& a, const T& b, float t) { return a + (b - a) * t; }
    static T Add(const T& a, const T& b) { return a + b; }
    static T Sub(const T& a, const T& b) { return a - b; }
    static T Times(const T& change, int n) { return change * static_cast<float>(n); }
    static float Distance(const T& a, const T& b) { return (b - a).Magnitude(); }
};

template <> struct TweenValueTraits<float> {
    static float Lerp(float a, float b, float t) { return a + (b - a) * t; }
    static float Add(float a, float b) { return a + b; }
    static float Sub(float a, float b) { return a - b; }
    static float Times(float change, int n) { return change * static_cast<float>(n); }
    static float Distance(float a, float b) { return std::fabs(b - a); }
};

// Whole numbers round to nearest, halves to even, like the engine's RoundToInt.
template <> struct TweenValueTraits<int> {
    static int Lerp(int a, int b, float t) {
        // From 0 to 5 at t = 0.5 the blend is 2.5, which rounds to 2.
        return Mathf::RoundToInt(static_cast<float>(a) + static_cast<float>(b - a) * t);
    }
    static int Add(int a, int b) { return a + b; }
    static int Sub(int a, int b) { return a - b; }
    static int Times(int change, int n) { return change * n; }
    static float Distance(int a, int b) { return static_cast<float>(b > a ? b - a : a - b); }
};

template <> struct TweenValueTraits<Color> {
    static Color Lerp(const Color& a, const Color& b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    static Color Add(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
    static Color Sub(const Color& a, const Color& b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
    static Color Times(const Color& c, int n) {
        const float f = static_cast<float>(n);
        return {c.r * f, c.g * f, c.b * f, c.a * f};
    }
    // Alpha counts like the other channels: from all zeros to all ones is 2.
    static float Distance(const Color& a, const Color& b) {
        const Color d = Sub(b, a);
        return std::sqrt(d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a);
    }
};

// Rotations compose: "add" is a rotation applied after the start in its own frame.
template <> struct TweenValueTraits<Quaternion> {
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
        return Quaternion::SlerpUnclamped(a, b, t);
    }
    static Quaternion Add(const Quaternion& a, const Quaternion& b) { return a * b; }
    // The inverse goes on the left so that b * Sub(a, b) gives a; rotations don't commute.
    static Quaternion Sub(const Quaternion& a, const Quaternion& b) { return Quaternion::Inverse(b) * a; }
    // Multiplies step by step, so the cost grows with n; an n of 0 or less gives the identity.
    static Quaternion Times(const Quaternion& change, int n) {
        Quaternion q = Quaternion::Identity();
        for (int i = 0; i < n; ++i)
            q = q * change;
        return q;
    }
    // A speed-based rotation therefore takes its speed in the units of Quaternion::Angle per
    // second.
    static float Distance(const Quaternion& a, const Quaternion& b) { return Quaternion::Angle(a, b); }
};

} // namespace engine::detail
