#include "game/MenuWillWin.h"

#include "engine/assets/Reflection.h"

namespace Karvex {

void MenuWillWin::Register(engine::TypeRegistry& r) {
    r.Component<MenuWillWin>("MenuWillWin");
}

} // namespace Karvex
