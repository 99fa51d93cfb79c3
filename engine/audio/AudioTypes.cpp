/*
 * Registers the roll-off modes under their document names, then the source and listener
 * components. The enum comes first because AudioSource has a field of that type.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/assets/Reflection.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

namespace engine {

void RegisterAudioTypes(TypeRegistry& registry) {
    registry.Enum<AudioRolloffMode>("AudioRolloffMode", {{"Logarithmic", AudioRolloffMode::Logarithmic},
                                                         {"Linear", AudioRolloffMode::Linear},
                                                         {"Custom", AudioRolloffMode::Custom}});
    AudioSource::Register(registry);
    AudioListener::Register(registry);
}

} // namespace engine
