#include "player/DashEffect.h"

#include "engine/assets/Reflection.h"

namespace Karvex {

void DashEffect::Register(engine::TypeRegistry& r) {
    r.Component<DashEffect>("DashEffect").Field("coolDown", &DashEffect::coolDown);
}

} // namespace Karvex
