/*
 * Expands a 32-bit seed into four words of state and derives every number and point from NextUInt.
 * Rejection loops use a varying number of draws, so adding, removing or reordering calls changes
 * all later results for a seed.
 */
#include "engine/core/RandomGenerator.h"

#include <cmath>

namespace engine {

namespace {
// Advances x through the reference, so successive calls yield different words.
uint32_t SplitMix32(uint32_t& x) {
    uint32_t z = (x += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}

// k must be 1 to 31, since shifting a 32-bit value by 32 is undefined.
uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}
} // namespace

void RandomGenerator::Seed(uint32_t seed) {
    uint32_t x = seed;
    for (auto& v : s_)
        v = SplitMix32(x);
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) // the all-zero state is a fixed point
        s_[0] = 1;
}

// The result and t are taken from the old s_[1]; the updates then build on one another, so their
// order matters.
uint32_t RandomGenerator::NextUInt() {
    const uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

int RandomGenerator::Range(int min, int maxExclusive) {
    if (maxExclusive <= min)
        return min;
    // Widened to 64 bits because the span can exceed an int. With a span of 10, 2^32 % 10 is 6, so
    // limit is 4294967290 and the top 6 raw values are redrawn.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    // Rejection keeps every value equally likely.
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t r;
    do {
        r = NextUInt();
    } while (r >= limit);
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(r % span));
}

float RandomGenerator::Value() {
    // 24 random bits over 2^24 - 1 reaches both 0 and 1 exactly.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float RandomGenerator::Range(float min, float max) {
    const float v = min + (max - min) * Value();
    // Guard the rounding of the product so the result stays within the bounds.
    const float lo = min < max ? min : max, hi = min < max ? max : min;
    return v < lo ? lo : (v > hi ? hi : v);
}

// Draws from the enclosing cube until a point fits, about 52% of tries, which keeps the density
// even.
Vector3 RandomGenerator::InsideUnitSphere() {
    for (;;) {
        const Vector3 p{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (p.SqrMagnitude() <= 1.f)
            return p;
    }
}

Vector2 RandomGenerator::InsideUnitCircle() {
    for (;;) {
        const Vector2 p{Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (p.x * p.x + p.y * p.y <= 1.f)
            return p;
    }
}

// Very short vectors are redrawn because dividing by a tiny length would magnify rounding errors.
Vector3 RandomGenerator::OnUnitSphere() {
    for (;;) {
        const Vector3 p = InsideUnitSphere();
        const float m = std::sqrt(p.SqrMagnitude());
        if (m > 1e-4f)
            return {p.x / m, p.y / m, p.z / m};
    }
}

} // namespace engine
