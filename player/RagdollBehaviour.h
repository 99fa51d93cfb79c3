#pragma once

#include "game/KXBehaviour.h"

namespace engine {
class Transform;
}

namespace Karvex {

// The ragdoll hand-over of a unit's body. Arrives with the ragdoll code; this is what the bots call.
class RagdollBehaviour : public KXBehaviour {
public:
    // Switches the ragdoll on or off, knocked back from `target` when `applyForce`.
    void EnableRagdoll(bool enable, engine::Transform* target, bool applyForce, float forceMultiplier,
                       float upwardForceMultiplier);
};

} // namespace Karvex
