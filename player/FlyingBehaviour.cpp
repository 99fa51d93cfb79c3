#include "player/FlyingBehaviour.h"

#include "engine/assets/Reflection.h"

namespace Karvex {

void FlyingBehaviour::Register(engine::TypeRegistry& r) {
    r.Component<FlyingBehaviour>("FlyingBehaviour");
}

} // namespace Karvex
