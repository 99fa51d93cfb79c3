#include "player/CharacterStat.h"

#include "engine/assets/Reflection.h"

namespace Karvex {

void CharacterStat::Register(engine::TypeRegistry& r) {
    r.Component<CharacterStat>("CharacterStat");
}

} // namespace Karvex
