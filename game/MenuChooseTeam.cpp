#include "game/MenuChooseTeam.h"

#include "engine/assets/Reflection.h"

namespace Karvex {

void MenuChooseTeam::Register(engine::TypeRegistry& r) {
    r.Component<MenuChooseTeam>("MenuChooseTeam");
}

} // namespace Karvex
