/*
 * Runs the 2D spring through Vector3's and prints vectors as text; current, target and velocity
 * all widen with z = 0, so dropping z afterwards loses nothing.
 */
#include "engine/math/Vector2.h"

#include "engine/math/Vector3.h"

#include <ostream>

namespace engine {

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    Vector3 v = currentVelocity;
    Vector3 out = Vector3::SmoothDamp(current, target, v, smoothTime, maxSpeed, deltaTime);
    currentVelocity = v;
    return out;
}

std::ostream& operator<<(std::ostream& os, const Vector2& v) {
    return os << '(' << v.x << ", " << v.y << ')';
}

} // namespace engine
