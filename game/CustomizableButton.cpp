/*
 * Drives the look and the click of a customization item button. Init finds the engine button,
 * forwards its click as an event carrying this object and starts in the locked state. From then on
 * SetUnlockableState is the one place that changes the state, the border, the icons and whether
 * the button can be pressed. Derived buttons extend both methods.
 */
#include "game/CustomizableButton.h"

#include "engine/assets/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Karvex {

engine::Button* CustomizableButton::button() const {
    return _button.Get();
}

void CustomizableButton::Init(const std::string& id) {
    _id = id;
    _button = GetComponent<engine::Button>();
    // The button on the same object wins; children are searched only when there is none.
    if (!_button)
        _button = GetComponentInChildren<engine::Button>(true);
    if (_button) {
        engine::Ref<CustomizableButton> self(this);
        // Clearing first keeps a repeated Init from raising the event twice per click. It also
        // drops listeners that others added to this engine button.
        _button->onClick.RemoveAllListeners();
        // The reference is checked at click time, since the click may outlive this component.
        _button->onClick.AddListener([self] {
            if (self)
                self->OnCustomizeButtonClick.Raise(self.Get());
        });
    }
    // This is a virtual call, so a derived button's locked look is applied during Init as well.
    SetUnlockableState(CustomizableButtonState::locked);
}

void CustomizableButton::SetUnlockableState(CustomizableButtonState state) {
    // Both resets undo what an earlier state may have left: the icon is shown again only for
    // locked, and pressing is disabled again only for selected.
    if (_rewardedIcone)
        _rewardedIcone->SetActive(false);
    if (_button)
        _button->SetInteractable(true);
    _currentState = state;
    switch (state) {
    case CustomizableButtonState::locked:
        if (_unlockableBorder)
            _unlockableBorder->SetColor(engine::Color(0.5f, 0.5f, 0.5f, 1.f));
        if (_rewardedIcone)
            _rewardedIcone->SetActive(true);
        break;
    case CustomizableButtonState::unlocked:
        // Zero alpha makes the border invisible.
        if (_unlockableBorder)
            _unlockableBorder->SetColor(engine::Color(0.f, 0.f, 0.f, 0.f));
        if (_locked)
            _locked->SetActive(false);
        break;
    case CustomizableButtonState::selected:
        if (_button)
            _button->SetInteractable(false);
        if (_unlockableBorder)
            _unlockableBorder->SetColor(engine::Color::White());
        if (_locked)
            _locked->SetActive(false);
        break;
    }
}

void CustomizableButton::Register(engine::TypeRegistry& r) {
    r.Enum<CustomizableButtonState>("CustomizableButtonState",
                                    {{"locked", CustomizableButtonState::locked},
                                     {"unlocked", CustomizableButtonState::unlocked},
                                     {"selected", CustomizableButtonState::selected}});
    r.Component<CustomizableButton>("CustomizableButton")
        .Field("_unlockableBorder", &CustomizableButton::_unlockableBorder)
        .Field("_rewardedIcone", &CustomizableButton::_rewardedIcone)
        .Field("_locked", &CustomizableButton::_locked);
}

} // namespace Karvex
