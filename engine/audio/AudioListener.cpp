#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace engine {

void AudioListener::OnEnable() {
    if (Engine* e = Engine::Current())
        AudioSystem::Of(*e).AddListener(this);
}

} // namespace engine
