/*
 * Registers the component under its name, with no serialised fields.
 */
#include "level/Shortcut.h"

#include "engine/assets/Reflection.h"

namespace Karvex {

void Shortcut::Register(engine::TypeRegistry& r) {
    r.Component<Shortcut>("Shortcut");
}

} // namespace Karvex
