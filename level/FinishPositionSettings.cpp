/*
 * Registers the radius as stored; a negative value is raised to 0 only when read through
 * DispersionRadius().
 */
#include "level/FinishPositionSettings.h"

#include "engine/assets/Reflection.h"

namespace Karvex {

void FinishPositionSettings::Register(engine::TypeRegistry& r) {
    r.Component<FinishPositionSettings>("FinishPositionSettings")
        .Field("_dispersionRadius", &FinishPositionSettings::_dispersionRadius);
}

} // namespace Karvex
