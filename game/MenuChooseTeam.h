#pragma once

#include "game/AMenu.h"

namespace Karvex {

// The team choice screen (no state of the game shows it). Its buttons arrive with the menus.
class MenuChooseTeam : public AMenu {
public:
    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
