#include "game/MenuWin.h"

#include "engine/assets/Reflection.h"

namespace Karvex {

void MenuWin::Register(engine::TypeRegistry& r) {
    r.Component<MenuWin>("MenuWin");
}

} // namespace Karvex
