#pragma once

#include "engine/math/Vector3.h"
#include "game/KXBehaviour.h"

namespace engine {
class Transform;
}

namespace Karvex {

// The gameplay follow camera. Its behaviour arrives with the camera's code; these are the
// operations the game flow calls.
class Cam : public KXBehaviour {
public:
    // Undoes the death look and feedback, then applies the map's camera offset at once.
    void Reset(const engine::Vector3& mapCameraOffset);
    // New follow and look-at target.
    void Follow(engine::Transform* target);
    // Eases the base field of view to `value` over `duration` seconds.
    void TweenBaseFieldOfView(float value, float duration);

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
