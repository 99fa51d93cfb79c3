#pragma once

namespace engine {

// An opacity in 0..1 at a time in 0..1 of a Gradient.
struct GradientAlphaKey {
    float alpha = 1.f;
    float time = 0.f;
};

} // namespace engine
