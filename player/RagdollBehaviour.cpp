#include "player/RagdollBehaviour.h"

#include "engine/assets/Reflection.h"

namespace Karvex {

void RagdollBehaviour::EnableRagdoll(bool /*enable*/, engine::Transform* /*target*/, bool /*applyForce*/,
                                     float /*forceMultiplier*/, float /*upwardForceMultiplier*/) {}

void RagdollBehaviour::Register(engine::TypeRegistry& r) {
    r.Component<RagdollBehaviour>("RagdollBehaviour");
}

} // namespace Karvex
