#include "game/GadsmeManager.h"

#include "engine/assets/Reflection.h"

namespace Karvex {

void GadsmeManager::EnableClicks(bool /*enabled*/) {}

void GadsmeManager::Register(engine::TypeRegistry& r) {
    r.Component<GadsmeManager>("GadsmeManager");
}

} // namespace Karvex
