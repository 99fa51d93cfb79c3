#pragma once

#include <cmath>
#include <initializer_list>
#include <limits>

namespace engine {

// Scalar helpers with the mobile engine's semantics (degrees for angles, banker's rounding).
struct Mathf {
    static constexpr float PI = 3.14159265358979f;                             // pi as float
    static constexpr float Deg2Rad = PI / 180.f;                               // degrees to radians factor
    static constexpr float Rad2Deg = 180.f / PI;                               // radians to degrees factor
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min(); // smallest positive float
    static constexpr float Infinity = std::numeric_limits<float>::infinity();  // positive infinity
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity(); // negative infinity

    // Interpolates a to b by t clamped to [0, 1].
    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    // Interpolates a to b by t without clamping.
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Where value lies between a and b, in [0, 1]; 0 when a == b.
    static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.f;
    }
    // Clamps value to [min, max].
    static constexpr float Clamp(float value, float min, float max) {
        return value < min ? min : (value > max ? max : value);
    }
    // Clamps value to [min, max].
    static constexpr int Clamp(int value, int min, int max) {
        return value < min ? min : (value > max ? max : value);
    }
    // Clamps value to [0, 1].
    static constexpr float Clamp01(float value) { return value < 0.f ? 0.f : (value > 1.f ? 1.f : value); }
    // Hermite interpolation between from and to, t clamped.
    static constexpr float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = -2.f * t * t * t + 3.f * t * t;
        return to * t + from * (1.f - t);
    }
    // Critically damped spring towards target; deltaTime is passed in (no engine clock here).
    // Pass Infinity as maxSpeed for no speed cap. Returns current unchanged when deltaTime <= 0.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    // SmoothDamp for angles in degrees, taking the short way round.
    static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                                 float maxSpeed, float deltaTime);
    // Moves current towards target by at most maxDelta.
    static float MoveTowards(float current, float target, float maxDelta) {
        if (Abs(target - current) <= maxDelta)
            return target;
        return current + Sign(target - current) * maxDelta;
    }
    // MoveTowards for angles in degrees, wrapping around 360.
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    // Shortest signed difference target - current in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target);
    // Lerp for angles in degrees, taking the short way round.
    static float LerpAngle(float a, float b, float t);
    // Wraps t into [0, length).
    static float Repeat(float t, float length) {
        return Clamp(t - std::floor(t / length) * length, 0.f, length);
    }
    // Bounces t back and forth between 0 and length.
    static float PingPong(float t, float length) { return length - Abs(Repeat(t, length * 2.f) - length); }
    // True when a and b are equal within a relative tolerance (or a tiny absolute one near zero).
    static bool Approximately(float a, float b) {
        return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.f);
    }
    // 1 for zero and positive values, -1 for negative ones.
    static constexpr float Sign(float f) { return f >= 0.f ? 1.f : -1.f; }
    // Absolute value.
    static constexpr float Abs(float f) { return f < 0.f ? -f : f; }
    // Absolute value.
    static constexpr int Abs(int v) { return v < 0 ? -v : v; }
    // Smaller of a and b.
    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    // Smaller of a and b.
    static constexpr int Min(int a, int b) { return a < b ? a : b; }
    // Smallest of the values (0 when empty).
    static constexpr float Min(std::initializer_list<float> values) {
        if (values.size() == 0)
            return 0.f;
        float m = *values.begin();
        for (float v : values)
            m = v < m ? v : m;
        return m;
    }
    // Larger of a and b.
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    // Larger of a and b.
    static constexpr int Max(int a, int b) { return a > b ? a : b; }
    // Largest of the values (0 when empty).
    static constexpr float Max(std::initializer_list<float> values) {
        if (values.size() == 0)
            return 0.f;
        float m = *values.begin();
        for (float v : values)
            m = v > m ? v : m;
        return m;
    }
    // Rounds half to even, as the engine does (2.5 -> 2, 3.5 -> 4).
    static float Round(float f);
    // Largest integer <= f.
    static float Floor(float f) { return std::floor(f); }
    // Smallest integer >= f.
    static float Ceil(float f) { return std::ceil(f); }
    // Floor as int.
    static int FloorToInt(float f) { return static_cast<int>(std::floor(f)); }
    // Ceil as int.
    static int CeilToInt(float f) { return static_cast<int>(std::ceil(f)); }
    // Round (half to even) as int.
    static int RoundToInt(float f) { return static_cast<int>(Round(f)); }
    // Square root.
    static float Sqrt(float f) { return std::sqrt(f); }
    // f raised to p.
    static float Pow(float f, float p) { return std::pow(f, p); }
    // e raised to p.
    static float Exp(float p) { return std::exp(p); }
    // Natural logarithm.
    static float Log(float f) { return std::log(f); }
    // Logarithm in the given base.
    static float Log(float f, float base) { return std::log(f) / std::log(base); }
    // Base-10 logarithm.
    static float Log10(float f) { return std::log10(f); }
    // Sine of radians.
    static float Sin(float f) { return std::sin(f); }
    // Cosine of radians.
    static float Cos(float f) { return std::cos(f); }
    // Tangent of radians.
    static float Tan(float f) { return std::tan(f); }
    // Arc-sine in radians.
    static float Asin(float f) { return std::asin(f); }
    // Arc-cosine in radians.
    static float Acos(float f) { return std::acos(f); }
    // Arc-tangent in radians.
    static float Atan(float f) { return std::atan(f); }
    // Angle in radians of the point (x, y).
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    // True for 1, 2, 4, 8, ...
    static constexpr bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
    // Smallest power of two >= value (1 for value <= 1).
    static constexpr int NextPowerOfTwo(int value) {
        int p = 1;
        while (p < value && p < (1 << 30))
            p <<= 1;
        return p;
    }
};

} // namespace engine
