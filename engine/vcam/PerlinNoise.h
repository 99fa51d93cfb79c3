#pragma once

#include "engine/core/Component.h"
#include "engine/vcam/CameraState.h"
#include "engine/vcam/NoiseProfile.h"

#include <cstdint>
#include <vector>

namespace engine {

class TypeRegistry;

// Noise stage of a virtual camera: shakes the pose by its profile, scaled by the gains. The
// shake is added to the output only; the virtual camera's own transform stays steady, so damping
// never feeds on it. The same seed gives the same shake.
class PerlinNoise : public Component {
public:
    // Multiplies every amplitude (0: no shake).
    float amplitudeGain = 1.f;
    // Multiplies the speed of the shake.
    float frequencyGain = 1.f;
    // Shape of the shake.
    NoiseProfile profile;
    // Seed of the channel offsets; 0 draws one from the engine's generator on first use.
    uint32_t seed = 0;

    PerlinNoise() = default;

    // Adds the shake for a step of `deltaTime` to `state`.
    void Apply(CameraState& state, float deltaTime);
    // Restarts the shake from time 0 (with the same seed).
    void ResetNoise();

    // Smooth gradient noise in about [-1, 1]; 0 at every integer.
    static float GradientNoise(float x, uint32_t seed);

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

private:
    void EnsureOffsets();

    float time_ = 0.f;
    bool seeded_ = false;
    uint32_t usedSeed_ = 0;
};

} // namespace engine
