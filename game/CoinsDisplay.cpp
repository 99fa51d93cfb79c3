#include "game/CoinsDisplay.h"

#include "engine/assets/Reflection.h"

namespace Karvex {

void CoinsDisplay::UpdateUI() {}

void CoinsDisplay::Register(engine::TypeRegistry& r) {
    r.Component<CoinsDisplay>("CoinsDisplay");
}

} // namespace Karvex
