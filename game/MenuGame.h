#pragma once

#include "engine/core/GameObject.h"
#include "game/AMenu.h"

#include <vector>

class DynamicJoystick;

namespace engine {
class Animation;
class Button;
class CanvasGroup;
class Image;
class TextBase;
} // namespace engine

namespace Karvex {

class ArrestFeedback;
class ComboMeter;
class RedGreenLightUI;
class Joystick;
class KeyLootFeedback;
class KillCounter;
class UIArrows;
class UIRescue;
class UISteps;
struct TournamentProtectionBreakContext;

// The in-game HUD: Back, the rewarded skip, the joystick, the combo meter, the cop counters,
// the off-screen arrows, the revive offer, the red-light widgets and the golden-key strip.
//
// Rules:
// - Skip exists only when CanUseSkip (not in a tournament police round); each Display hides it
//   and brings it in 5 s of game time later (a routine, so hiding the menu cancels it). It is
//   interactable only while a rewarded video is ready; "InGameSkip" earned wins the level.
// - Back is hidden in a tournament; it asks for an interstitial, then goes home.
class MenuGame : public AMenu {
public:
    // Seconds of game time between Display and the skip button's entrance.
    static constexpr float kSkipDelay = 5.f;

    // Back and skip.
    engine::Ref<engine::Button> bBack;
    engine::Ref<engine::Button> bSkip;
    // The older joystick and the floating one.
    engine::Ref<Joystick> joystick;
    engine::Ref<DynamicJoystick> dynamicJoystick;
    // HUD widgets.
    engine::Ref<UISteps> uISteps;
    engine::Ref<UIRescue> uIRescue;
    engine::Ref<UIArrows> uIArrows;
    engine::Ref<KillCounter> killCounter;
    engine::Ref<ArrestFeedback> arrestFeedback;
    engine::Ref<ComboMeter> comboMeter;
    engine::Ref<KeyLootFeedback> keyLootFeedback;
    // The red-light widgets (shown on the red-light map) and their parts.
    engine::Ref<engine::GameObject> uiLight;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    std::vector<engine::Ref<engine::Image>> iLight;
    engine::Ref<engine::TextBase> tLight;
    engine::Ref<engine::Image> iFill;
    // The red-light phase banner (may be none).
    engine::Ref<RedGreenLightUI> redGreenLightUI;
    // The skip button's rewarded-video badge and its entrance clip.
    engine::Ref<engine::GameObject> adSkip;
    engine::Ref<engine::Animation> skipButtonAnimation;

    // True unless a tournament police round runs.
    bool CanUseSkip() const;
    // The skip button's click: the rewarded video "InGameSkip", then Game::Win.
    void Skip();
    // Plays the golden-key strip with the current key count.
    void ShowKeyLootFeedback();
    // Forwards a tournament protection break to the arrest feedback.
    void PlayTournamentProtectionBreakFeedback(const TournamentProtectionBreakContext& context);
    // Hides the golden-key strip.
    void ResetKeyLootFeedback();

    void Display() override;
    void Hide() override;
    void Start() override;
    void Update() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    void RevealSkip();
};

} // namespace Karvex
