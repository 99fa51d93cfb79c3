#include "game/MenuLose.h"

#include "engine/assets/Reflection.h"

namespace Karvex {

void MenuLose::Register(engine::TypeRegistry& r) {
    r.Component<MenuLose>("MenuLose");
}

} // namespace Karvex
