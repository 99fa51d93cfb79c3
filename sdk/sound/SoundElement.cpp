#include "sdk/sound/SoundElement.h"

namespace Karvex::Corevane {

void SoundElement::Awake() {
    if (!audioSource)
        audioSource = GetComponent<engine::AudioSource>();
}

void SoundElement::OnDestroy() {
    onDestroyAction.Raise();
}

} // namespace Karvex::Corevane
