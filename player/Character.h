#pragma once

#include "game/Unit.h"

namespace Karvex {

// The player's character controller. Movement and round life arrive with the player's code;
// these are the operations the game flow calls.
class Character : public Unit {
public:
    // Clears the run state before a level (and puts the player's character on the start).
    void Reset();
    // Puts the player's character on the map's start position.
    void ResetPositionToStart();

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
