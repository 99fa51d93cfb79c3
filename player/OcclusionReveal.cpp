/*
 * Registers the OcclusionReveal component under its name, with no fields.
 */
#include "player/OcclusionReveal.h"

#include "engine/assets/Reflection.h"

namespace Karvex {

void OcclusionReveal::Register(engine::TypeRegistry& r) {
    r.Component<OcclusionReveal>("OcclusionReveal");
}

} // namespace Karvex
