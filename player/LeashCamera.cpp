/*
 * Feeds the serialised tuning into a CopLeash and applies its answer to this object's position in
 * each physics step. _velocity is kept from one step to the next, and ResetPositionBehindTarget
 * clears it when the object is placed anew. Only the position is written here, never the rotation.
 */
#include "player/LeashCamera.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Karvex {

using engine::Vector3;

// Built afresh for each use, so a value tuned while running counts from the next step on.
CopLeash LeashCamera::Leash() const {
    CopLeash leash;
    leash.height = _followHeightOffset;
    leash.length = _leashLength;
    leash.catchTime = _catchTime;
    leash.hasDeadZone = _hasDeadZone;
    leash.deadZoneAngle = _deadZoneAngle;
    leash.fallBackBehindTarget = false;
    return leash;
}

void LeashCamera::ResetPositionBehindTarget() {
    if (!target)
        return;
    transform().SetPosition(Leash().BehindTarget({target->position(), target->forward(), target->right()}));
    // Speed kept from before the placement would carry the object off its new spot in the next
    // step.
    _velocity = Vector3::Zero();
    _previousPushDirection = Vector3::Zero();
}

void LeashCamera::FixedUpdate() {
    LeashFollowTargetSoftWithLock(engine::Time::DeltaTime());
}

void LeashCamera::LeashFollowTargetSoftWithLock(float deltaTime) {
    if (!target)
        return;
    const CopLeash leash = Leash();
    const CopLeash::Target t{target->position(), target->forward(), target->right()};
    const Vector3 camera = transform().position();
    Vector3 goal;
    bool beyond = false;
    // `goal` is not read afterwards; the call serves to tell whether there is anywhere to go and
    // to set `beyond`. On false the object keeps its place and its velocity.
    if (!leash.Goal(t, camera, goal, &beyond))
        return;
    const Vector3 moved = leash.Step(t, camera, _velocity, deltaTime);
    transform().SetPosition(moved);
    // Unit direction from the anchor to the new position: an anchor at (0, 8, 0) and a camera at
    // (0, 8, -10) give (0, 0, -1). It is zero when Goal reported `beyond`.
    _previousPushDirection = beyond ? Vector3::Zero() : (moved - leash.Anchor(t)).Normalized();
}

void LeashCamera::Register(engine::TypeRegistry& r) {
    r.Component<LeashCamera>("LeashCamera")
        .Field("target", &LeashCamera::target)
        .Field("_followHeightOffset", &LeashCamera::_followHeightOffset)
        .Field("_aimHeightOffset", &LeashCamera::_aimHeightOffset)
        .Field("_leashLength", &LeashCamera::_leashLength)
        .Field("_catchTime", &LeashCamera::_catchTime)
        .Field("_hasDeadZone", &LeashCamera::_hasDeadZone)
        .Field("_deadZoneAngle", &LeashCamera::_deadZoneAngle);
}

} // namespace Karvex
