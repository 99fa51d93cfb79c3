#pragma once

#include "game/AMenu.h"

namespace Karvex {

// The win screen: Next. Its buttons arrive with the menus.
class MenuWin : public AMenu {
public:
    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
