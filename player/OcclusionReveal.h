#pragma once

#include "game/KXBehaviour.h"

namespace Karvex {

// Reveals the player through the obstacles that hide him. The reveal arrives with the camera's
// feedback code; this is what the finish and death paths call.
class OcclusionReveal : public KXBehaviour {
public:
    // Turns the reveal off for the end of the level.
    void DisableForLevelEnd() {}

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
