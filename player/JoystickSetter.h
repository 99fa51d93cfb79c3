#pragma once

#include "engine/math/Vector2.h"
#include "game/KXBehaviour.h"

namespace Karvex {

// Turns the floating stick into the player's heading: the stick direction read in the gameplay
// camera's frame becomes a world yaw for Character::Move and a steering vector for SetPan.
class JoystickSetter : public KXBehaviour {
public:
    // A new stick value.
    void UpdateAngle(engine::Vector2 input);
    // The finger went down on the stick.
    void Press();
    // The finger was lifted.
    void Release();

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
