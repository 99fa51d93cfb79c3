#pragma once

#include "game/KXBehaviour.h"

namespace Karvex {

// A unit's reactions to hazards. Arrives with the obstacle code; this is what the bots read.
class ObstacleCollision : public KXBehaviour {
public:
    // False while the unit is protected (police bots skip such a target when they can).
    bool canDie = true;
};

} // namespace Karvex
