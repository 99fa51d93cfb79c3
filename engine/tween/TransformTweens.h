#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/RotateMode.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;

// Tween shortcuts for a Transform. Each targets the transform (kill-by-target finds it; its
// destruction kills the tween) and reads the transform through a handle, so it never touches a
// destroyed one. Start values are taken when the tween starts, not when it is made.

// Moves the world position to `end`.
Tween TweenMove(Transform& transform, Vector3 end, float duration);
// Moves one world axis (x, y, z) to `end`.
Tween TweenMoveX(Transform& transform, float end, float duration);
Tween TweenMoveY(Transform& transform, float end, float duration);
Tween TweenMoveZ(Transform& transform, float end, float duration);
// Moves the local position to `end`.
Tween TweenLocalMove(Transform& transform, Vector3 end, float duration);
// Moves one local axis to `end`.
Tween TweenLocalMoveX(Transform& transform, float end, float duration);
Tween TweenLocalMoveY(Transform& transform, float end, float duration);
Tween TweenLocalMoveZ(Transform& transform, float end, float duration);
// Jumps to the world position `end`: `jumps` arcs of height `power` over the straight move.
Tween TweenJump(Transform& transform, Vector3 end, float power, int jumps, float duration);

// Turns the world rotation to the Euler angles `end` (degrees) the way `mode` says.
Tween TweenRotate(Transform& transform, Vector3 end, float duration, RotateMode mode = RotateMode::Fast);
// Turns the local rotation to the Euler angles `end` the way `mode` says.
Tween TweenLocalRotate(Transform& transform, Vector3 end, float duration, RotateMode mode = RotateMode::Fast);
// Turns the world rotation to `end` the shortest way.
Tween TweenRotateQuaternion(Transform& transform, Quaternion end, float duration);
// Turns the local rotation to `end` the shortest way.
Tween TweenLocalRotateQuaternion(Transform& transform, Quaternion end, float duration);

// Scales the local scale to `end`.
Tween TweenScale(Transform& transform, Vector3 end, float duration);
// Scales the local scale uniformly to `end`.
Tween TweenScale(Transform& transform, float end, float duration);
// Scales one local axis to `end`.
Tween TweenScaleX(Transform& transform, float end, float duration);
Tween TweenScaleY(Transform& transform, float end, float duration);
Tween TweenScaleZ(Transform& transform, float end, float duration);

// Punches the local position by `punch` and back (see Tweens::Punch).
Tween TweenPunchPosition(Transform& transform, Vector3 punch, float duration, int vibrato = 10,
                         float elasticity = 1.f);
// Punches the local scale by `punch` and back.
Tween TweenPunchScale(Transform& transform, Vector3 punch, float duration, int vibrato = 10,
                      float elasticity = 1.f);
// Punches the local rotation by the Euler angles `punch` and back.
Tween TweenPunchRotation(Transform& transform, Vector3 punch, float duration, int vibrato = 10,
                         float elasticity = 1.f);

// Shakes the local position (see Tweens::Shake).
Tween TweenShakePosition(Transform& transform, float duration, Vector3 strength, int vibrato = 10,
                         float randomness = 90.f, bool fadeOut = true);
// Shakes the local rotation by Euler angles up to `strength`.
Tween TweenShakeRotation(Transform& transform, float duration, Vector3 strength, int vibrato = 10,
                         float randomness = 90.f, bool fadeOut = true);
// Shakes the local scale.
Tween TweenShakeScale(Transform& transform, float duration, Vector3 strength, int vibrato = 10,
                      float randomness = 90.f, bool fadeOut = true);

} // namespace engine
