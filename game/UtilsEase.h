/*
 * Stateless curves that map 0 to 0 and 1 to 1: In forms start slowly, Out forms end slowly, and
 * InOut forms join both at the midpoint. The input is not clamped.
 */
#pragma once

// The maker's easing formulas of t in 0..1 (kept beside the tween library's eases, which name
// the curves differently).
struct UtilsEase {
    static float InQuad(float t) { return t * t; }
    static float OutQuad(float t) { return t * (2.f - t); }
    // Both branches give 0.5 at t = 0.5, so the curve has no jump there.
    static float InOutQuad(float t) { return t < 0.5f ? 2.f * t * t : -1.f + (4.f - 2.f * t) * t; }
    static float InCubic(float t) { return t * t * t; }
    static float OutCubic(float t) { return (t - 1.f) * (t - 1.f) * (t - 1.f) + 1.f; }
    static float InOutCubic(float t) {
        return t < 0.5f ? 4.f * t * t * t : (t - 1.f) * (2.f * t - 2.f) * (2.f * t - 2.f) + 1.f;
    }
    static float InQuart(float t) { return t * t * t * t; }
    // The even power loses the sign of t - 1, so it is subtracted from 1; the odd powers of
    // OutCubic and OutQuint keep it and are added.
    static float OutQuart(float t) { return 1.f - Pow(t - 1.f, 4); }
    static float InOutQuart(float t) { return t < 0.5f ? 8.f * Pow(t, 4) : 1.f - 8.f * Pow(t - 1.f, 4); }
    static float InQuint(float t) { return Pow(t, 5); }
    static float OutQuint(float t) { return Pow(t - 1.f, 5) + 1.f; }
    static float InOutQuint(float t) { return t < 0.5f ? 16.f * Pow(t, 5) : 1.f + 16.f * Pow(t - 1.f, 5); }

private:
    static float Pow(float v, int n) {
        float r = 1.f;
        for (int i = 0; i < n; ++i)
            r *= v;
        return r;
    }
};
