/*
 * Stateless rules for racer navigation, slopes, speed buffs and jumps, each computed from its
 * arguments alone. The direction helpers drop height and turn near-zero vectors into zero instead
 * of normalizing them.
 */
#include "ai/RacerRules.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Karvex::RacerRules {

using engine::Vector3;

float NavigationInterval(int levels, int level, float low, float medium, float high) {
    // With three levels, 0 gives low, 1 medium and 2 high; fewer than two levels leave no ends to
    // tell apart.
    if (levels < 2)
        return medium;
    if (level <= 0)
        return low;
    if (level < levels - 1)
        return medium;
    return high;
}

int AvoidancePriority(int instanceId, int random, float t) {
    // Taking the remainder before `abs` keeps the value within 0..98, even for the lowest int;
    // -250 gives 52.
    const float a = static_cast<float>(std::abs(instanceId % 99));
    const float v = engine::Mathf::Lerp(a, static_cast<float>(random), engine::Mathf::Clamp01(t));
    return std::clamp(engine::Mathf::RoundToInt(v), 0, 99);
}

bool IsSlopeNormal(const Vector3& normal) {
    const float angle = Vector3::Angle(normal, Vector3::Up());
    // Excludes near-flat ground as well as slopes of 50 degrees or steeper.
    return angle > 0.5f && angle < 50.f;
}

bool IsMovingDownhill(const Vector3& facing, const Vector3& slopeNormal, float thresholdDeg) {
    Vector3 f{facing.x, 0.f, facing.z};
    if (f.SqrMagnitude() < 0.0001f)
        return false;
    f = f.Normalized();
    // Projects the heading onto the slope plane, which needs a unit-length normal.
    Vector3 s = f - slopeNormal * Vector3::Dot(f, slopeNormal);
    if (s.SqrMagnitude() < 0.0001f)
        return false;
    s = s.Normalized();
    // Signed pitch, negative when descending: heading down a 30 degree slope gives -30, which
    // passes a threshold of -5.
    const float angle =
        std::atan2(Vector3::Dot(s, Vector3::Up()), Vector3::Dot(f, s)) * engine::Mathf::Rad2Deg;
    return angle < thresholdDeg;
}

float SpeedBuffEase(float boosted, float configured, float elapsed, float slowDuration) {
    const float t = slowDuration > 0.f ? engine::Mathf::Clamp01(elapsed / slowDuration) : 1.f;
    return boosted + t * (configured - boosted);
}

float ForcedJumpImpulse(float jumpForce) {
    return jumpForce / 55.f;
}

Vector3 Flatten(const Vector3& v) {
    const Vector3 h{v.x, 0.f, v.z};
    return h.SqrMagnitude() < 0.0001f ? Vector3::Zero() : h.Normalized();
}

Vector3 HorizontalDirection(const Vector3& from, const Vector3& to) {
    return Flatten(to - from);
}

float SupportScanDistance(const Vector3& origin, const Vector3& u, const Vector3& center,
                          const Vector3& extents, float step, float maxScanDistance) {
    // Distance to the box centre along `u`, plus the box's half-size in that direction and one
    // step of margin.
    const float reach = std::abs(Vector3::Dot(u, center - origin)) + std::abs(u.x) * extents.x +
                        std::abs(u.y) * extents.y + std::abs(u.z) * extents.z + step;
    // At least one step is returned, even when the maximum is smaller.
    return std::min(std::max(step, reach), std::max(maxScanDistance, step));
}

} // namespace Karvex::RacerRules
