#pragma once

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"

#include <cstdint>
#include <iosfwd>

namespace engine {

// 8-bit-per-channel RGBA colour; converts to and from Color implicitly like the engine.
struct Color32 {
    uint8_t r = 0; // red 0..255
    uint8_t g = 0; // green 0..255
    uint8_t b = 0; // blue 0..255
    uint8_t a = 0; // alpha 0..255

    // All zero.
    constexpr Color32() = default;
    // Colour from channels.
    constexpr Color32(uint8_t inR, uint8_t inG, uint8_t inB, uint8_t inA) : r(inR), g(inG), b(inB), a(inA) {}
    // Each channel clamped to [0, 1], times 255, rounded half to even.
    Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}
    // Channels divided by 255.
    constexpr operator Color() const { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }

    friend constexpr bool operator==(Color32 x, Color32 y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }
    friend constexpr bool operator!=(Color32 x, Color32 y) { return !(x == y); }

    // Interpolation with t clamped to [0, 1] (channels truncated like the engine).
    static Color32 Lerp(Color32 x, Color32 y, float t);

private:
    static uint8_t ToByte(float f) {
        return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(f) * 255.f));
    }
};

// Prints "RGBA(r, g, b, a)" with 0..255 channels (test failure messages).
std::ostream& operator<<(std::ostream& os, const Color32& c);

} // namespace engine
