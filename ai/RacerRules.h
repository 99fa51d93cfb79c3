#pragma once

#include "engine/math/Vector3.h"

namespace Karvex::RacerRules {

// The racer's pure rules, kept apart so they can be checked without a world.

// Navigation period for `levels` named quality levels at level `level`: medium with fewer than
// two levels, low at the lowest, high at the highest, medium between.
float NavigationInterval(int levels, int level, float low, float medium, float high);
// Avoidance priority: round-half-to-even(lerp(|instanceId mod 99|, random, clamp01(t))) in 0..99.
int AvoidancePriority(int instanceId, int random, float t);
// Whether facing `facing` on a slope of normal `slopeNormal` heads downhill (below `thresholdDeg`).
bool IsMovingDownhill(const engine::Vector3& facing, const engine::Vector3& slopeNormal, float thresholdDeg);
// Whether a ground normal counts as a slope (between 0.5 and 50 degrees from up).
bool IsSlopeNormal(const engine::Vector3& normal);
// Speed while easing a buff back: from `boosted` toward `configured` over `slowDuration`.
float SpeedBuffEase(float boosted, float configured, float elapsed, float slowDuration);
// Upward impulse of a bump pad's forced jump of `jumpForce` (the pad's force x 100).
float ForcedJumpImpulse(float jumpForce);
// Normalised horizontal part of `to - from`; zero when shorter than 0.01.
engine::Vector3 HorizontalDirection(const engine::Vector3& from, const engine::Vector3& to);
// Normalised horizontal part of `v`; zero when shorter than 0.01.
engine::Vector3 Flatten(const engine::Vector3& v);
// How far the bounds (centre, half extents) reach from `origin` along unit `u`, for support scans.
float SupportScanDistance(const engine::Vector3& origin, const engine::Vector3& u,
                          const engine::Vector3& center, const engine::Vector3& extents, float step,
                          float maxScanDistance);

} // namespace Karvex::RacerRules
