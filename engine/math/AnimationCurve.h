#pragma once

#include "engine/math/Keyframe.h"

#include <vector>

namespace engine {

// A float over time made of Hermite keys (editor-authored eases, legacy clip channels).
// Outside its keys it holds the first or last value.
class AnimationCurve {
public:
    AnimationCurve() = default;
    // A curve through `keys` (sorted by time here).
    explicit AnimationCurve(std::vector<Keyframe> keys);
    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // An ease in and out (flat tangents) from (t0, v0) to (t1, v1).
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    // A constant value over [t0, t1].
    static AnimationCurve Constant(float t0, float t1, float value);

    // The value at `time` (0 for a curve without keys).
    float Evaluate(float time) const;
    // Adds a key, keeping the keys sorted; returns its index.
    int AddKey(const Keyframe& key);
    // The keys, by time.
    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }

private:
    std::vector<Keyframe> keys_;
};

} // namespace engine
