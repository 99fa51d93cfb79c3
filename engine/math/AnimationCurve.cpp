/*
 * Builds keyframe curves and evaluates them with cubic Hermite interpolation. The constructor and
 * AddKey both keep the keys in time order, which the binary search in Evaluate relies on.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // The stable sort keeps keys of equal time in the order given, matching AddKey, which inserts
    // after existing keys of the same time.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero, so the slope falls back to flat.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0.f, 0.f}, {t1, v1, 0.f, 0.f}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0.f, 0.f}, {t1, value, 0.f, 0.f}});
}

int AnimationCurve::AddKey(const Keyframe& key) {
    const auto it = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                                     [](float t, const Keyframe& k) { return t < k.time; });
    return static_cast<int>(keys_.insert(it, key) - keys_.begin());
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty())
        return 0.f;
    // NaN compares false with everything, so without this test it would slip past both range
    // checks and the search would return end().
    if (std::isnan(time) || time <= keys_.front().time)
        return keys_.front().value;
    if (time >= keys_.back().time)
        return keys_.back().value;
    // The range checks above guarantee a key on each side of the time, so both next - 1 and next
    // are valid.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float dt = b.time - a.time;
    if (dt <= 0.f)
        return b.value;
    // Infinite tangents mean a step, as editors author them.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent))
        return a.value;
    // Tangents are slopes per unit of time, hence the factor dt once time is scaled to 0..1. With
    // flat tangents from 0 to 1, s = 0.25 gives -2 * 0.015625 + 3 * 0.0625 = 0.15625.
    const float s = (time - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    return (2.f * s3 - 3.f * s2 + 1.f) * a.value + (s3 - 2.f * s2 + s) * dt * a.outTangent +
           (-2.f * s3 + 3.f * s2) * b.value + (s3 - s2) * dt * b.inTangent;
}

} // namespace engine
