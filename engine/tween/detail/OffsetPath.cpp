#include "engine/tween/detail/OffsetPath.h"

#include "engine/core/Random.h"
#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

OffsetPath OffsetPath::Punch(Vector3 punch, int vibrato, float elasticity) {
    const int swings = std::max(1, vibrato) * 2;
    elasticity = std::clamp(elasticity, 0.f, 1.f);
    std::vector<Vector3> keys;
    keys.reserve(static_cast<size_t>(swings) + 1);
    for (int k = 0; k < swings; ++k) {
        const float decay = 1.f - static_cast<float>(k) / static_cast<float>(swings);
        const float side = k % 2 == 0 ? 1.f : -elasticity;
        keys.push_back(punch * (decay * side));
    }
    keys.push_back(Vector3::Zero());
    return OffsetPath(std::move(keys));
}

OffsetPath OffsetPath::Shake(Vector3 strength, int shakes, float randomness, bool fadeOut) {
    shakes = std::max(2, shakes);
    randomness = std::clamp(randomness, 0.f, 180.f);
    RandomGenerator& rng = Random::Generator();
    std::vector<Vector3> keys;
    keys.reserve(static_cast<size_t>(shakes) + 1);
    Vector3 dir = rng.OnUnitSphere();
    for (int k = 0; k < shakes; ++k) {
        const float size = fadeOut ? 1.f - static_cast<float>(k) / static_cast<float>(shakes) : 1.f;
        keys.push_back(Vector3::Scale(dir, strength) * size);
        // Next swing: the other way, turned by up to `randomness` about a random axis.
        const Vector3 axis = rng.OnUnitSphere();
        dir = Quaternion::AngleAxis(rng.Range(-randomness, randomness), axis) * -dir;
    }
    keys.push_back(Vector3::Zero());
    return OffsetPath(std::move(keys));
}

Vector3 OffsetPath::At(float t) const {
    if (keys_.empty() || t <= 0.f)
        return Vector3::Zero();
    if (t >= 1.f)
        return keys_.back();
    // Key i is reached at (i + 1) / n; the path starts from zero at t = 0.
    const float n = static_cast<float>(keys_.size());
    const float x = t * n;
    const int i = std::min(static_cast<int>(x), static_cast<int>(keys_.size()) - 1);
    const Vector3 from = i == 0 ? Vector3::Zero() : keys_[static_cast<size_t>(i) - 1];
    const Vector3 to = keys_[static_cast<size_t>(i)];
    const float f = x - static_cast<float>(i);
    // Smooth at every key so the swings turn instead of bouncing off corners.
    const float s = f * f * (3.f - 2.f * f);
    return from + (to - from) * s;
}

} // namespace engine::detail
