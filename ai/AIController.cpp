#include "ai/AIController.h"

#include "engine/assets/Reflection.h"

namespace Karvex {

void AIController::Init(AIPathHandler* /*path*/) {}

void AIController::ForcedJump(float /*jumpForce*/, engine::Vector3 /*overrideDirection*/) {}

void AIController::SetSpeedBuff(float /*speedbuff*/, float /*duration*/, float /*slowDuration*/) {}

void AIController::Register(engine::TypeRegistry& r) {
    r.Component<AIController>("AIController");
}

} // namespace Karvex
