/*
 * Shakes a camera state with summed octaves of seeded gradient noise. Apply settles the seed,
 * advances the noise clock, samples one offset for position and one for rotation, and adds both in
 * the camera's own axes. The noise depends only on seed and clock, so the same seed and
 * accumulated time give the same offsets.
 */
#include "engine/vcam/PerlinNoise.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Engine.h"
#include "engine/core/RandomGenerator.h"

#include <cmath>

namespace engine {

namespace {

uint32_t Hash(uint32_t x) {
    // Integer mix (lowbias32): spreads neighbouring lattice points apart.
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

float LatticeSlope(int32_t lattice, uint32_t seed) {
    const uint32_t h = Hash(static_cast<uint32_t>(lattice) ^ Hash(seed));
    return static_cast<float>(h) / 4294967295.f * 2.f - 1.f;
}

// Quintic ease from 0 to 1 with zero slope at both ends, so neighbouring cells join without a
// kink; Fade(0.5) is 0.5.
float Fade(float t) {
    return t * t * t * (t * (t * 6.f - 15.f) + 10.f);
}

Vector3 Sample(const std::vector<NoiseOctave>& octaves, float time, uint32_t seed, uint32_t channel) {
    Vector3 sum;
    for (size_t o = 0; o < octaves.size(); ++o) {
        for (int axis = 0; axis < 3; ++axis) {
            // Gives each channel, octave and axis its own seed; unsigned arithmetic wraps, so
            // large seeds are well defined.
            const uint32_t s = seed + channel * 7919U + static_cast<uint32_t>(o) * 104729U +
                               static_cast<uint32_t>(axis) * 31U;
            // A per-channel phase, so axes sharing a frequency do not move together.
            const float phase = static_cast<float>(Hash(s) % 1000U) + 0.37f;
            sum[axis] += octaves[o].amplitude[axis] *
                         PerlinNoise::GradientNoise(octaves[o].frequency[axis] * time + phase, s);
        }
    }
    return sum;
}

} // namespace

// Blends the ramps of the two lattice points around x. Halfway between slopes 1 and -1 both ramps
// are 0.5, so the result is 2 * 0.5 = 1.
float PerlinNoise::GradientNoise(float x, uint32_t seed) {
    const float cell = std::floor(x);
    const auto i = static_cast<int32_t>(cell);
    const float f = x - cell;
    const float a = LatticeSlope(i, seed) * f;
    const float b = LatticeSlope(i + 1, seed) * (f - 1.f);
    // Peaks of 1-D gradient noise reach 0.5, so scale to about [-1, 1].
    return 2.f * (a + (b - a) * Fade(f));
}

void PerlinNoise::EnsureOffsets() {
    if (seeded_ && usedSeed_ == seed)
        return;
    if (seed == 0) {
        Engine* engine = Engine::Current();
        // Setting the low bit keeps a drawn seed from being 0. It is stored in `seed`, so later
        // calls match usedSeed_ and draw nothing more.
        seed = engine ? (engine->random().NextUInt() | 1U) : 1U;
    }
    usedSeed_ = seed;
    seeded_ = true;
}

void PerlinNoise::ResetNoise() {
    time_ = 0.f;
}

void PerlinNoise::Apply(CameraState& state, float deltaTime) {
    EnsureOffsets();
    // Accumulating scaled steps lets frequencyGain change mid-shake without a jump in the noise.
    // The clock also runs while amplitudeGain is 0.
    if (deltaTime > 0.f)
        time_ += deltaTime * frequencyGain;
    if (amplitudeGain == 0.f)
        return;
    const Vector3 move = Sample(profile.position, time_, usedSeed_, 0) * amplitudeGain;
    const Vector3 turn = Sample(profile.rotation, time_, usedSeed_, 1) * amplitudeGain;
    // The move uses the rotation from before the turn; swapping these two lines would shift the
    // camera along already shaken axes.
    state.position = state.position + state.rotation * move;
    state.rotation = state.rotation * Quaternion::Euler(turn);
}

void PerlinNoise::Register(TypeRegistry& r) {
    r.Component<PerlinNoise>("PerlinNoise")
        .Field("amplitudeGain", &PerlinNoise::amplitudeGain)
        .Field("frequencyGain", &PerlinNoise::frequencyGain)
        .Field("profile", &PerlinNoise::profile)
        .Field("seed", &PerlinNoise::seed);
}

} // namespace engine
