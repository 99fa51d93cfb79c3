#include "ai/AIPathHandler.h"

#include "engine/assets/Reflection.h"

namespace Karvex {

void AIPathHandler::Register(engine::TypeRegistry& r) {
    r.Component<AIPathHandler>("AIPathHandler");
}

} // namespace Karvex
