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
    r.Component<SoundElement>("SoundElement").Field("audioSource", &SoundElement::audioSource);
}

} // namespace Karvex::Corevane
