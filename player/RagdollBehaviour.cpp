#include "player/RagdollBehaviour.h"

namespace Karvex {

void RagdollBehaviour::FreezeRagdoll() {}

void RagdollBehaviour::EnableRagdoll(bool /*enable*/, engine::Transform* /*target*/, bool /*applyForce*/,
                                     float /*forceMultiplier*/, float /*upwardForceMultiplier*/) {}

} // namespace Karvex
