/*
 * Computes the share of a gap to close in one time step.
 */
#include "engine/vcam/Damper.h"

#include <cmath>

namespace engine {

float Damper::Damp(float initial, float damping, float deltaTime) {
    if (damping <= 0.f || !std::isfinite(damping))
        return initial;
    if (deltaTime <= 0.f)
        return 0.f;
    static const float k = -std::log(kResidual);
    // With a damping of 0.5 and a step of 0.25, a gap of 10 closes by 9.
    return initial * (1.f - std::exp(-k * deltaTime / damping));
}

Vector3 Damper::Damp(Vector3 initial, Vector3 damping, float deltaTime) {
    return {Damp(initial.x, damping.x, deltaTime), Damp(initial.y, damping.y, deltaTime),
            Damp(initial.z, damping.z, deltaTime)};
}

} // namespace engine
