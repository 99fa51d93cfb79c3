#pragma once

#include "engine/core/Ref.h"
#include "game/KXBehaviour.h"

#include <memory>

namespace engine {
class Button;
}

namespace Karvex {

struct SoundConfigSO;

// The click sound of a button: the click or cancel entry of the sound configuration, played only
// for players in the A/B samples "sound-only" and "music".
class ButtonSound : public KXBehaviour {
public:
    // The button that sounds.
    engine::Ref<engine::Button> button;
    // Where the clickUI and cancelUI entries come from.
    std::shared_ptr<SoundConfigSO> soundConfig;
    // Plays cancelUI instead of clickUI.
    bool isCancel = false;

    // Plays the sound of a click (nothing outside the samples).
    void PlayClick();

    // Adds the click listener (without the base waking step).
    void Awake() override;
    // Removes the button's click listeners.
    void OnDestroy() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
