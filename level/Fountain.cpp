/*
 * Registers the component by name only, as it has no serialised fields.
 */
#include "level/Fountain.h"

#include "engine/assets/Reflection.h"

namespace Karvex {

void Fountain::Register(engine::TypeRegistry& r) {
    r.Component<Fountain>("Fountain");
}

} // namespace Karvex
