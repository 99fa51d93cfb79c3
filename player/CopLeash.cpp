/*
 * Works out where a camera on a leash of fixed length should be and moves it there smoothly. Goal
 * picks the point from the camera's place around the raised anchor, and Step damps towards it.
 * Nothing is stored between calls: the caller keeps the camera position and the velocity.
 */
#include "player/CopLeash.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Karvex {

using engine::Vector3;

namespace {
// Normalised, or zero for a vector too short to have a direction.
Vector3 DirectionOf(Vector3 v) {
    const float length = v.Magnitude();
    return length > 1e-5f ? v / length : Vector3::Zero();
}
} // namespace

Vector3 CopLeash::Anchor(const Target& target) const {
    return target.position + Vector3::Up() * height;
}

Vector3 CopLeash::BehindTarget(const Target& target) const {
    return Anchor(target) - target.forward * length;
}

// When the result is false, goal is left unwritten, but beyondLeash is set in either case.
bool CopLeash::Goal(const Target& target, Vector3 camera, Vector3& goal, bool* beyondLeash) const {
    const Vector3 anchor = Anchor(target);
    const Vector3 flat{camera.x - anchor.x, 0.f, camera.z - anchor.z};
    const bool beyond = flat.Magnitude() >= length;
    if (beyondLeash != nullptr)
        *beyondLeash = beyond;
    // Outside the leash the camera is drawn in along its own bearing, at anchor height: from 8
    // away with a length of 5, the goal is 5 away on the same side.
    if (beyond) {
        goal = anchor + DirectionOf(flat) * length;
        return true;
    }
    const Vector3 v = camera - anchor;
    // A camera almost on the anchor has no direction. The fallback treats it as directly behind,
    // which is 180 degrees from forward, so the next check leaves it where it is.
    const Vector3 u = fallBackBehindTarget && v.SqrMagnitude() <= 1e-4f ? -target.forward : DirectionOf(v);
    const float theta = Vector3::SignedAngle(u, target.forward, Vector3::Up());
    if (std::fabs(theta) > 90.f)
        return false;
    if (hasDeadZone && std::fabs(theta) < deadZoneAngle) {
        goal = anchor + u * length;
        return true;
    }
    const float ahead = v.Magnitude() * std::cos(theta * engine::Mathf::Deg2Rad);
    // Keeps the distance ahead and moves out sideways until the goal is a full length away: length
    // 5 with 3 ahead gives 4 to the side. A camera high above the anchor can make ahead longer
    // than the length, and the root is then taken of 0.
    const float side = std::sqrt(std::max(0.f, length * length - ahead * ahead));
    const float sign = theta > 0.f ? -1.f : 1.f;
    goal = anchor + target.forward * ahead + target.right * (sign * side);
    return true;
}

Vector3 CopLeash::Step(const Target& target, Vector3 camera, Vector3& velocity, float deltaTime) const {
    Vector3 goal;
    // With no goal the camera holds still and velocity keeps its value for the next step.
    if (!Goal(target, camera, goal))
        return camera;
    return Vector3::SmoothDamp(camera, goal, velocity, catchTime, std::numeric_limits<float>::infinity(),
                               deltaTime);
}

} // namespace Karvex
