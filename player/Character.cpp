#include "player/Character.h"

#include "engine/assets/Reflection.h"

namespace Karvex {

void Character::Reset() {}

void Character::ResetPositionToStart() {}

void Character::Register(engine::TypeRegistry& r) {
    r.Component<Character>("Character").Base<Unit>();
}

} // namespace Karvex
