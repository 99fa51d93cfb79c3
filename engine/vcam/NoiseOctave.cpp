/*
 * Registers a noise layer as a record whose two per-axis vectors are serialised by name.
 */
#include "engine/vcam/NoiseOctave.h"

#include "engine/assets/Reflection.h"

namespace engine {

void NoiseOctave::Register(TypeRegistry& r) {
    r.Record<NoiseOctave>("NoiseOctave")
        .Field("amplitude", &NoiseOctave::amplitude)
        .Field("frequency", &NoiseOctave::frequency);
}

} // namespace engine
