/*
 * Plays a configured sound when a button is clicked. Awake attaches a listener that leads to
 * PlayClick, which picks an entry of the sound configuration and hands its clip name to the sound
 * manager.
 */
#include "game/ButtonSound.h"

#include "engine/assets/AudioClip.h"
#include "engine/assets/Reflection.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "game/RichSoundSample.h"
#include "player/SoundConfigSO.h"
#include "sdk/core/KXManager.h"
#include "sdk/sound/SoundManager.h"

#include <string>

namespace Karvex {

void ButtonSound::Awake() {
    if (!button)
        return;
    // The listener keeps a Ref and tests it, so a click after this component is gone does nothing.
    engine::Ref<ButtonSound> self(this);
    button->onClick.AddListener([self] {
        if (self)
            self->PlayClick();
    });
}

void ButtonSound::PlayClick() {
    Corevane::KXManager* kx = Corevane::KXManager::instance.Get();
    if (kx == nullptr || !kx->soundManager || !soundConfig)
        return;
    if (!RichSoundSample())
        return;
    const SoundConfigSO::SoundInfo& entry = isCancel ? soundConfig->cancelUI : soundConfig->clickUI;
    if (!entry.clip)
        return;
    // The pitch is drawn anew for each click within the entry's range, so repeated clicks can
    // sound different.
    const float pitch = engine::Random::Range(entry.pitchMin, entry.pitchMax);
    kx->soundManager->PlayEffect(entry.clip->name(), entry.volume, pitch, std::string(), 0.03f);
}

void ButtonSound::OnDestroy() {
    KXBehaviour::OnDestroy();
    if (button)
        button->onClick.RemoveAllListeners();
}

void ButtonSound::Register(engine::TypeRegistry& r) {
    r.Component<ButtonSound>("ButtonSound")
        .Field("button", &ButtonSound::button)
        .Field("soundConfig", &ButtonSound::soundConfig)
        .Field("isCancel", &ButtonSound::isCancel);
}

} // namespace Karvex
