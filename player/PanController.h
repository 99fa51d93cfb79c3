#pragma once

#include "game/KXBehaviour.h"

namespace Karvex {

// Owns the screen-wide pan gesture and forwards it to the movables under the game object.
// The gesture arrives with the input code; this is the operation the game flow calls.
class PanController : public KXBehaviour {
public:
    // Re-collects the movables under GAME and rebuilds the gesture (each level build).
    void Reset();

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
