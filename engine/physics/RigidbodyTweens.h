#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine {

class Rigidbody;

// Tween shortcuts for a Rigidbody: they move it with MovePosition/MoveRotation, so the body
// resolves collisions on the way (a transform tween would teleport it). Each targets the body.

// Moves the body's position to `end`.
Tween TweenMove(Rigidbody& body, Vector3 end, float duration);
// Turns the body's rotation to `end`.
Tween TweenRotate(Rigidbody& body, Quaternion end, float duration);
// Jumps the body to the world position `end`: `jumps` arcs of height `power` over the straight
// move, through MovePosition. The body is made kinematic when the tween is made and stays so
// (gravity and contacts would bend the arc); whoever started it sets what it becomes afterwards.
// The start is the body's position on the tween's first update.
Tween TweenJump(Rigidbody& body, Vector3 end, float power, int jumps, float duration);

} // namespace engine
