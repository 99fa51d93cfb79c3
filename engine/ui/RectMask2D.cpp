/*
 * Registers the rectangle mask under its name, with no serialised fields.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/assets/Reflection.h"

namespace engine {

void RectMask2D::Register(TypeRegistry& r) {
    r.Component<RectMask2D>("RectMask2D");
}

} // namespace engine
