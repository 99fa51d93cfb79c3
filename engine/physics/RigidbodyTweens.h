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

} // namespace engine
