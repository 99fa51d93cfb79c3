#pragma once

#include "game/KXBehaviour.h"

namespace Karvex {

// Wall climbing of the player and the bots. Arrives with the traversal code; this is what the bots
// read.
class ClimbBehaviour : public KXBehaviour {
public:
    // Whether the unit is climbing now.
    bool isClimbing() const { return _isClimbing; }

private:
    bool _isClimbing = false;
};

} // namespace Karvex
