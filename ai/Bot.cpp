#include "ai/Bot.h"

#include "engine/assets/Reflection.h"

namespace Karvex {

void Bot::Register(engine::TypeRegistry& r) {
    r.Component<Bot>("Bot").Base<Unit>();
}

} // namespace Karvex
