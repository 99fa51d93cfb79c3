#pragma once

#include "game/KXBehaviour.h"

namespace Karvex {

// The off-screen rioter arrows of a cop round. Arrives with the HUD code; this is the operation
// the game flow calls.
class UIArrows : public KXBehaviour {
public:
    // Rebuilds the arrows for the new round.
    void Reset();

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
