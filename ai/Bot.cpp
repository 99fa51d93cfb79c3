#include "ai/Bot.h"

#include "engine/assets/Reflection.h"

namespace Karvex {

void Bot::Die() {}

void Bot::EnableRagdoll(engine::Transform* /*target*/) {}

void Bot::WinAnimation() {}

void Bot::Register(engine::TypeRegistry& r) {
    r.Component<Bot>("Bot").Base<Unit>();
}

} // namespace Karvex
