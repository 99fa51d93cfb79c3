/*
 * Registers the shake's shape as a record holding separate octave lists for position and rotation.
 */
#include "engine/vcam/NoiseProfile.h"

#include "engine/assets/Reflection.h"

namespace engine {

void NoiseProfile::Register(TypeRegistry& r) {
    r.Record<NoiseProfile>("NoiseProfile")
        .Field("position", &NoiseProfile::position)
        .Field("rotation", &NoiseProfile::rotation);
}

} // namespace engine
