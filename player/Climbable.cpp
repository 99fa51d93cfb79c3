/*
 * Registers the marker component that ClimbBehaviour looks for on touched objects.
 */
#include "player/Climbable.h"

#include "engine/assets/Reflection.h"

namespace Karvex {

void Climbable::Register(engine::TypeRegistry& r) {
    r.Component<Climbable>("Climbable");
}

} // namespace Karvex
