#pragma once

#include "game/AMenu.h"

#include <functional>

namespace Karvex {

// The revive offer of the in-game menu: shown with a callback that learns whether the player was
// revived. Its countdown and buttons arrive with the menus.
class UIRescue : public AMenu {
public:
    using AMenu::Display;
    using AMenu::Hide;
    // Shows the offer; `callback` gets true when the player was revived.
    void Display(std::function<void(bool)> callback);
    // Closes the offer and answers the stored callback once with `done`.
    void Hide(bool done);

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    std::function<void(bool)> _action;
};

} // namespace Karvex
