#pragma once

#include "game/KXBehaviour.h"

namespace engine {
class Transform;
}

namespace Karvex {

// Swaps a dying character or bot for a physical ragdoll. Arrives with the ragdoll code; this is
// the operation the runners call.
class RagdollBehaviour : public KXBehaviour {
public:
    // Turns the ragdoll on (or off), thrown away from `target` when `applyForce` is set.
    void EnableRagdoll(bool enable, engine::Transform* target, bool applyForce, float forceMultiplier,
                       float upwardForceMultiplier);

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
