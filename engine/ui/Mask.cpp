/*
 * Makes the mask component known to the type registry, with its one serialised field.
 */
#include "engine/ui/Mask.h"

#include "engine/assets/Reflection.h"

namespace engine {

void Mask::Register(TypeRegistry& r) {
    r.Component<Mask>("Mask").Field("showMaskGraphic", &Mask::showMaskGraphic);
}

} // namespace engine
