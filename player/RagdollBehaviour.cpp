#include "player/RagdollBehaviour.h"

namespace Karvex {

void RagdollBehaviour::FreezeRagdoll() {}

} // namespace Karvex
