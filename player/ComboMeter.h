#pragma once

#include "game/KXBehaviour.h"

#include <cstdint>

namespace Karvex {

// The combo counter of the in-game menu. Arrives with the combo code; these are the operations
// the game flow and the character call.
class ComboMeter : public KXBehaviour {
public:
    // What filled the meter.
    enum class Causes : int32_t { None = 0, Cop = 1, Obstacle = 2, BigJump = 3, Breaking = 4 };

    // Clears the combo (each level build).
    void Reset();
    // Adds `value` (0..1) to the meter for `cause`.
    void FillMeter(Causes cause, float value);

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
