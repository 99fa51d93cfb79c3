#pragma once

#include "game/KXBehaviour.h"

namespace Karvex {

// The on-screen joystick of the in-game menu. Arrives with the input code; this is the
// operation the game flow calls.
class Joystick : public KXBehaviour {
public:
    // Lets go of the stick (each level build).
    void Released();

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
