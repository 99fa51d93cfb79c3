#pragma once

#include "game/KXBehaviour.h"

namespace Karvex {

// The death ragdoll of a character or bot. Only what the camera's death look calls is here; the
// ragdoll's own code fills the rest.
class RagdollBehaviour : public KXBehaviour {
public:
    // Stops every rigid body of the ragdoll where it lies (the death look).
    void FreezeRagdoll();
};

} // namespace Karvex
