#pragma once

#include "game/KXBehaviour.h"

namespace Karvex {

// Base of the game's screens: showing one activates its object, hiding deactivates it.
class AMenu : public KXBehaviour {
public:
    // Shows the menu.
    virtual void Display();
    // Hides the menu.
    virtual void Hide();

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
