#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "game/CustomizableButtonState.h"
#include "game/KXBehaviour.h"

#include <string>

namespace engine {
class Button;
class Image;
} // namespace engine

namespace Karvex {

class CustomizableButton;
// Hears the clicked item button.
using CustomizableButtonHandler = engine::Event<CustomizableButton*>;

// Base of the customization item buttons: an id, a state (locked, unlocked, selected) and its
// looks, and a click event carrying the button.
//
// Rules:
// - Init may run before the button's own wake (its screen may start inactive): it finds what it
//   needs itself.
class CustomizableButton : public KXBehaviour {
public:
    // Border tinted by the state.
    engine::Ref<engine::Image> _unlockableBorder;
    // The rewarded-video icon, shown while locked.
    engine::Ref<engine::GameObject> _rewardedIcone;
    // The lock picture.
    engine::Ref<engine::GameObject> _locked;

    // Raised with this button on each click.
    CustomizableButtonHandler OnCustomizeButtonClick;

    // The state and the id.
    CustomizableButtonState CurrentState() const { return _currentState; }
    const std::string& Id() const { return _id; }
    // The button itself (found by Init).
    engine::Button* button() const;

    // Stores the id, wires the click and locks the button.
    virtual void Init(const std::string& id);
    // Applies a state's looks and stores it.
    virtual void SetUnlockableState(CustomizableButtonState state);

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    engine::Ref<engine::Button> _button;
    CustomizableButtonState _currentState = CustomizableButtonState::locked;
    std::string _id;
};

} // namespace Karvex
