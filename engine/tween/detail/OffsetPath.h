#pragma once

#include "engine/math/Vector3.h"

#include <vector>

namespace engine::detail {

// A path of offsets from a start value, keyed at even times, ending at zero offset. Punches and
// shakes play one; the tween's eased progress picks the point.
class OffsetPath {
public:
    // Offsets reached at times 1/n, 2/n, ... 1 (the last one must be zero).
    explicit OffsetPath(std::vector<Vector3> keys) : keys_(std::move(keys)) {}
    // A punch: swings toward `punch`, then back past the start by `elasticity`, shrinking.
    static OffsetPath Punch(Vector3 punch, int vibrato, float elasticity);
    // A shake of `shakes` random swings sized by `strength`.
    static OffsetPath Shake(Vector3 strength, int shakes, float randomness, bool fadeOut);

    // The offset at progress t (0 and 1 give zero; outside [0, 1] clamps).
    Vector3 At(float t) const;

private:
    std::vector<Vector3> keys_;
};

} // namespace engine::detail
