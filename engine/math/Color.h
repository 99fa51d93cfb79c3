#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Vector4.h"

#include <iosfwd>
#include <stdexcept>

namespace engine {

// Linear RGBA colour with float channels, usually in [0, 1]. == compares exactly.
struct Color {
    float r = 0.f; // red
    float g = 0.f; // green
    float b = 0.f; // blue
    float a = 1.f; // alpha (1 = opaque)

    // Opaque black (alpha defaults to 1 so {r, g, b} reads as opaque).
    constexpr Color() = default;
    // Colour from channels.
    constexpr Color(float inR, float inG, float inB, float inA = 1.f) : r(inR), g(inG), b(inB), a(inA) {}

    static constexpr Color White() { return {1.f, 1.f, 1.f, 1.f}; }                   // (1, 1, 1, 1)
    static constexpr Color Black() { return {0.f, 0.f, 0.f, 1.f}; }                   // (0, 0, 0, 1)
    static constexpr Color Red() { return {1.f, 0.f, 0.f, 1.f}; }                     // (1, 0, 0, 1)
    static constexpr Color Green() { return {0.f, 1.f, 0.f, 1.f}; }                   // (0, 1, 0, 1)
    static constexpr Color Blue() { return {0.f, 0.f, 1.f, 1.f}; }                    // (0, 0, 1, 1)
    static constexpr Color Yellow() { return {1.f, 0.92156863f, 0.015686275f, 1.f}; } // the engine's yellow
    static constexpr Color Cyan() { return {0.f, 1.f, 1.f, 1.f}; }                    // (0, 1, 1, 1)
    static constexpr Color Magenta() { return {1.f, 0.f, 1.f, 1.f}; }                 // (1, 0, 1, 1)
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1.f}; }                 // (0.5, 0.5, 0.5, 1)
    static constexpr Color Grey() { return Gray(); }                                  // same as Gray
    static constexpr Color Clear() { return {0.f, 0.f, 0.f, 0.f}; } // fully transparent black

    // Channel by index 0..3 (r, g, b, a); throws std::out_of_range otherwise.
    constexpr float& operator[](int i) {
        switch (i) {
        case 0:
            return r;
        case 1:
            return g;
        case 2:
            return b;
        case 3:
            return a;
        default:
            throw std::out_of_range("Color index out of range");
        }
    }
    // Channel by index 0..3; throws std::out_of_range otherwise.
    constexpr float operator[](int i) const { return const_cast<Color&>(*this)[i]; }

    // Perceived brightness (Rec. 601 weights).
    constexpr float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    // Largest of r, g, b.
    constexpr float MaxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }
    // Same colour with another alpha.
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    friend constexpr Color operator+(Color x, Color y) {
        return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
    }
    friend constexpr Color operator-(Color x, Color y) {
        return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
    }
    // Channel-wise product (tinting).
    friend constexpr Color operator*(Color x, Color y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    friend constexpr Color operator*(Color x, float d) { return {x.r * d, x.g * d, x.b * d, x.a * d}; }
    friend constexpr Color operator*(float d, Color x) { return x * d; }
    friend constexpr Color operator/(Color x, float d) { return {x.r / d, x.g / d, x.b / d, x.a / d}; }
    friend constexpr bool operator==(Color x, Color y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }
    friend constexpr bool operator!=(Color x, Color y) { return !(x == y); }
    // As (r, g, b, a).
    constexpr explicit operator Vector4() const { return {r, g, b, a}; }

    // Interpolation with t clamped to [0, 1].
    static constexpr Color Lerp(Color x, Color y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }
    // Interpolation without clamping.
    static constexpr Color LerpUnclamped(Color x, Color y, float t) { return x + (y - x) * t; }
    // Hue, saturation and value, each in [0, 1], of rgb (alpha ignored).
    static void RGBToHSV(Color rgb, float& h, float& s, float& v);
    // Opaque colour from hue, saturation and value in [0, 1]; hue wraps. With hdr false the
    // result is clamped to [0, 1].
    static Color HSVToRGB(float h, float s, float v, bool hdr = true);
};

// Prints "RGBA(r, g, b, a)" (test failure messages).
std::ostream& operator<<(std::ostream& os, const Color& c);

} // namespace engine
