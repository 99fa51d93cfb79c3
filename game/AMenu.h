#pragma once

#include "engine/core/Ref.h"
#include "game/KXBehaviour.h"

#include <functional>
#include <vector>

namespace engine {
class Button;
}

namespace Karvex {

// Base of the game's screens: showing one activates its object, hiding deactivates it.
//
// Rules:
// - A button added with AddLeavingButton asks for an interstitial and continues after it. From
//   its first click until the menu is shown again, every such button of the menu is
//   non-interactable and ignores clicks, so a double tap cannot run the continuation twice.
class AMenu : public KXBehaviour {
public:
    // Shows the menu (and re-arms its leaving buttons).
    virtual void Display();
    // Hides the menu.
    virtual void Hide();

    // True from a leaving button's click until the menu is shown again.
    bool isLeaving() const { return _leaving; }

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

protected:
    // Makes `button`'s click ask for an interstitial, then run `next` (see the class rules).
    void AddLeavingButton(engine::Button* button, std::function<void()> next);

private:
    bool _leaving = false;
    std::vector<engine::Ref<engine::Button>> _leavingButtons;
};

} // namespace Karvex
