#pragma once

#include "engine/vcam/NoiseOctave.h"

#include <vector>

namespace engine {

class TypeRegistry;

// The shape of a camera shake: octaves of gradient noise on position (metres, camera axes) and
// rotation (degrees about the camera's x, y and z). The default is a light hand-held sway.
struct NoiseProfile {
    std::vector<NoiseOctave> position{
        {{0.08f, 0.08f, 0.03f}, {0.9f, 1.1f, 0.7f}},
        {{0.02f, 0.02f, 0.01f}, {3.1f, 2.7f, 2.3f}},
    };
    std::vector<NoiseOctave> rotation{
        {{0.8f, 0.8f, 0.3f}, {0.6f, 0.8f, 0.5f}},
        {{0.2f, 0.2f, 0.1f}, {2.3f, 2.9f, 1.9f}},
    };

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);
};

} // namespace engine
