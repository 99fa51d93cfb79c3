#pragma once

#include "game/AMenu.h"

namespace Karvex {

// The will-win screen (nothing shows it). Its buttons arrive with the menus.
class MenuWillWin : public AMenu {
public:
    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
