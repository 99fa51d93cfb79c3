/*
 * Registers the marker by name, with no fields to load.
 */
#include "game/DrawPath.h"

#include "engine/assets/Reflection.h"

namespace Karvex {

void DrawPath::Register(engine::TypeRegistry& r) {
    r.Component<DrawPath>("DrawPath");
}

} // namespace Karvex
