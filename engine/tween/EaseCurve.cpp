/*
 * Evaluates a keyed curve by cubic Hermite interpolation; the constructor sorts the keys by time,
 * and Evaluate relies on that order for its end checks and binary search.
 */
#include "engine/tween/EaseCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

EaseCurve::EaseCurve(std::vector<Key> keys) : keys_(std::move(keys)) {
    // The stable sort keeps keys with equal times in the order given, so a jump at one time keeps
    // its direction.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

EaseCurve EaseCurve::Linear() {
    return EaseCurve({{0.f, 0.f, 1.f, 1.f}, {1.f, 1.f, 1.f, 1.f}});
}

float EaseCurve::Evaluate(float time) const {
    if (keys_.empty())
        return 0.f;
    if (time <= keys_.front().time)
        return keys_.front().value;
    if (time >= keys_.back().time)
        return keys_.back().value;
    // The end checks leave a key on both sides of `time`. With keys at 0, 0.5 and 1, time 0.5
    // picks the pair 0.5 and 1.
    const auto next =
        std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Key& k) { return t < k.time; });
    const Key& k1 = *next;
    const Key& k0 = *(next - 1);
    const float span = k1.time - k0.time;
    if (span <= 0.f)
        return k1.value;
    // An infinite tangent is a step, as editors draw it.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent))
        return k0.value;
    const float s = (time - k0.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.f * s3 - 3.f * s2 + 1.f;
    const float h10 = s3 - 2.f * s2 + s;
    const float h01 = -2.f * s3 + 3.f * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time, so they are multiplied by the span to fit s, which
    // runs from 0 to 1.
    return h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
}

} // namespace engine
