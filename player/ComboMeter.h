#pragma once

#include "game/KXBehaviour.h"

namespace Karvex {

// The combo counter of the in-game menu. Arrives with the combo code; this is the operation
// the game flow calls.
class ComboMeter : public KXBehaviour {
public:
    // Clears the combo (each level build).
    void Reset();

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
