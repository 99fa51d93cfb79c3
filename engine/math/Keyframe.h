#pragma once

namespace engine {

// One key of an AnimationCurve: a value at a time with Hermite tangents (slopes) on each side.
struct Keyframe {
    float time = 0.f;
    float value = 0.f;
    float inTangent = 0.f;
    float outTangent = 0.f;
};

} // namespace engine
