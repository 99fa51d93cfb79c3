#pragma once

#include "engine/core/Ref.h"
#include "game/KXBehaviour.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace Karvex {

// The death ragdoll of a character or bot. Only what the camera's death look calls is here; the
// ragdoll's own code fills the rest.
class RagdollBehaviour : public KXBehaviour {
public:
    // Stops every rigid body of the ragdoll where it lies (the death look).
    void FreezeRagdoll();
    // Swaps the body for the ragdoll, pushed away from `target` when `applyForce`.
    void EnableRagdoll(bool enable, engine::Transform* target, bool applyForce, float forceMultiplier,
                       float upwardForceMultiplier);

    // The ragdoll's root object.
    engine::Ref<engine::GameObject> ragdoll;
};

} // namespace Karvex
