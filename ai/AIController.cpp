#include "ai/AIController.h"

#include "engine/assets/Reflection.h"

namespace Karvex {

void AIController::Init(AIPathHandler* /*path*/) {}

void AIController::Register(engine::TypeRegistry& r) {
    r.Component<AIController>("AIController");
}

} // namespace Karvex
