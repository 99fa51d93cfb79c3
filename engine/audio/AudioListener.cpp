/*
 * Adds an enabled listener to the current engine's audio system, if there is one, and registers
 * the component without fields.
 */
#include "engine/audio/AudioListener.h"

#include "engine/assets/Reflection.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace engine {

void AudioListener::OnEnable() {
    if (Engine* e = Engine::Current())
        AudioSystem::Of(*e).AddListener(this);
}

void AudioListener::Register(TypeRegistry& r) {
    r.Component<AudioListener>("AudioListener");
}

} // namespace engine
