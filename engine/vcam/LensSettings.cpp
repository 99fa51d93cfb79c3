/*
 * Registers the field of view and aspect under fixed names for reflection.
 */
#include "engine/vcam/LensSettings.h"

#include "engine/assets/Reflection.h"

namespace engine {

void LensSettings::Register(TypeRegistry& r) {
    r.Record<LensSettings>("LensSettings")
        .Field("fieldOfView", &LensSettings::fieldOfView)
        .Field("aspect", &LensSettings::aspect);
}

} // namespace engine
