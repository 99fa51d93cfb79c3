/*
 * Computes the rotation that keeps a target at a chosen screen point. DesiredRotation turns the
 * direction to the target into yaw and pitch and subtracts the angles of the screen offset. Step
 * compares that with the current aim and closes each gap separately through DampAxis, which
 * applies the dead zone, the damping and the soft zone in that order. Roll is always rebuilt as
 * zero.
 */
#include "engine/vcam/Composer.h"

#include "engine/assets/Reflection.h"
#include "engine/math/Mathf.h"
#include "engine/vcam/Damper.h"

#include <cmath>

namespace engine {

namespace {

struct Angles {
    float yaw = 0.f;
    float pitch = 0.f; // positive looks down, as Euler x
};

Angles AnglesOf(Vector3 forward) {
    const Vector3 f = forward.Normalized();
    // The clamp matters because rounding can leave y slightly above 1, where asin returns NaN.
    return {Mathf::Atan2(f.x, f.z) * Mathf::Rad2Deg,
            -std::asin(Mathf::Clamp(f.y, -1.f, 1.f)) * Mathf::Rad2Deg};
}

// Half-extents of the view, as tangents.
void ViewTangents(const LensSettings& lens, float& tanH, float& tanV) {
    // Near 180 degrees the tangent of the half angle grows without bound, so the field of view is
    // limited first.
    const float fov = Mathf::Clamp(lens.fieldOfView, 1.f, 179.f);
    tanV = std::tan(fov * 0.5f * Mathf::Deg2Rad);
    tanH = tanV * (lens.aspect > 0.f ? lens.aspect : 1.f);
}

// Angle off the view axis of a screen offset (in screen units) on an axis with half-tangent `tan`.
float OffsetAngle(float screenOffset, float tan) {
    // An offset of 0.5 is the screen edge and gives half the field of view: 30 degrees for a view
    // of 60. An offset of 0.25 gives about 16.1, not 15, since the screen is linear in tangents.
    return std::atan(screenOffset * 2.f * tan) * Mathf::Rad2Deg;
}

// Returns the degrees to turn now. With a gap of 10, a dead half of 2 and a soft half of 5,
// damping acts on 8; if it yields 3, the 7 left exceed 5, so the step is raised to 5.
float DampAxis(float gap, float damping, float deadHalf, float softHalf, float deltaTime) {
    if (std::fabs(gap) <= deadHalf)
        return 0.f;
    // Only the part outside the dead zone is corrected.
    const float outside = gap - Mathf::Sign(gap) * deadHalf;
    float step = Damper::Damp(outside, damping, deltaTime);
    if (softHalf > 0.f) {
        const float left = gap - step;
        if (std::fabs(left) > softHalf)
            step = gap - Mathf::Sign(left) * softHalf;
    }
    return step;
}

} // namespace

Quaternion Composer::DesiredRotation(Vector3 position, Vector3 target, const LensSettings& lens) const {
    const Vector3 dir = target - position;
    if (dir.SqrMagnitude() < 1e-8f)
        return Quaternion::Identity();
    float tanH = 0.f, tanV = 0.f;
    ViewTangents(lens, tanH, tanV);
    const Angles toTarget = AnglesOf(dir);
    // A target right of the centre needs the camera turned left of it, one below needs it pitched up.
    return Quaternion::Euler(toTarget.pitch - OffsetAngle(screenY - 0.5f, tanV),
                             toTarget.yaw - OffsetAngle(screenX - 0.5f, tanH), 0.f);
}

Quaternion Composer::Step(Vector3 position, Quaternion current, Vector3 target, const LensSettings& lens,
                          float deltaTime, bool snap) const {
    // With the target at the camera there is no direction to aim in, so the current rotation is
    // kept.
    if ((target - position).SqrMagnitude() < 1e-8f)
        return current;
    const Quaternion desired = DesiredRotation(position, target, lens);
    if (snap)
        return desired;
    float tanH = 0.f, tanV = 0.f;
    ViewTangents(lens, tanH, tanV);
    const Angles now = AnglesOf(current * Vector3::Forward());
    // The desired aim already includes the screen offset, so the zones are centred on the screen
    // point.
    const Angles want = AnglesOf(desired * Vector3::Forward());
    // Yaw wraps, so the short way is taken: from 170 to -170 is 20 degrees. Pitch stays within 90
    // either way and needs only a subtraction.
    const float yawGap = Mathf::DeltaAngle(now.yaw, want.yaw);
    const float pitchGap = want.pitch - now.pitch;
    const float yaw = now.yaw + DampAxis(yawGap, horizontalDamping, OffsetAngle(deadZoneWidth * 0.5f, tanH),
                                         OffsetAngle(softZoneWidth * 0.5f, tanH), deltaTime);
    const float pitch =
        now.pitch + DampAxis(pitchGap, verticalDamping, OffsetAngle(deadZoneHeight * 0.5f, tanV),
                             OffsetAngle(softZoneHeight * 0.5f, tanV), deltaTime);
    return Quaternion::Euler(pitch, yaw, 0.f);
}

void Composer::Register(TypeRegistry& r) {
    r.Component<Composer>("Composer")
        .Field("horizontalDamping", &Composer::horizontalDamping)
        .Field("verticalDamping", &Composer::verticalDamping)
        .Field("screenX", &Composer::screenX)
        .Field("screenY", &Composer::screenY)
        .Field("deadZoneWidth", &Composer::deadZoneWidth)
        .Field("deadZoneHeight", &Composer::deadZoneHeight)
        .Field("softZoneWidth", &Composer::softZoneWidth)
        .Field("softZoneHeight", &Composer::softZoneHeight)
        .Field("centerOnActivate", &Composer::centerOnActivate);
}

} // namespace engine
