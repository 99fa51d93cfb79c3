#pragma once

#include <vector>

namespace engine {

class Camera;
class PostProcessVolume;

// The blended post-processing a camera's frame gets.
struct PostProcessValues {
    bool active = false;             // false: the frame is left as drawn
    float vignetteIntensity = 0.f;   // 0..1
    float vignetteSmoothness = 0.2f; // 0.01..1
    float contrast = 0.f;            // -100..100
    float saturation = 0.f;          // -100..100
    float postExposure = 0.f;        // stops

    // Blends `volumes` for `camera`: needs an enabled PostProcessLayer on the camera's object and
    // the camera's post-processing switch; volumes in the layer's mask apply by priority and weight.
    static PostProcessValues Evaluate(const Camera& camera, const std::vector<PostProcessVolume*>& volumes);
};

} // namespace engine
