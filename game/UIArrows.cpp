#include "game/UIArrows.h"

#include "engine/assets/Reflection.h"

namespace Karvex {

void UIArrows::Reset() {}

void UIArrows::Register(engine::TypeRegistry& r) {
    r.Component<UIArrows>("UIArrows");
}

} // namespace Karvex
