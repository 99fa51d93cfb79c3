#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// Frame-rate independent exponential damping. Of a remaining distance d, one step of dt seconds
// covers d * (1 - exp(-ln(100) * dt / damping)): whatever the frame rate, 1% of a jump is left
// after `damping` seconds, because exp(-k a) * exp(-k b) = exp(-k (a + b)).
class Damper {
public:
    // Residual share left after `damping` seconds.
    static constexpr float kResidual = 0.01f;
    // The part of `initial` to cover in a step of `deltaTime`: all of it without damping, none
    // when no time passes.
    static float Damp(float initial, float damping, float deltaTime);
    // Per axis.
    static Vector3 Damp(Vector3 initial, Vector3 damping, float deltaTime);
};

} // namespace engine
