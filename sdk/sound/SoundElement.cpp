#include "sdk/sound/SoundElement.h"

#include "engine/assets/Reflection.h"

namespace Karvex::Corevane {

void SoundElement::Awake() {
    if (!audioSource)
        audioSource = GetComponent<engine::AudioSource>();
}

void SoundElement::OnDestroy() {
    onDestroyAction.Raise();
}

void SoundElement::Register(engine::TypeRegistry& r) {
    // The element plays through this source; without it every sound it is given is lost.
    r.Component<SoundElement>("SoundElement").Field("audioSource", &SoundElement::audioSource).Required();
}

} // namespace Karvex::Corevane
