#pragma once

#include "game/AMenu.h"

namespace Karvex {

// The lose screen: Retry, and Next after two losses in a row. Its buttons arrive with the menus.
class MenuLose : public AMenu {
public:
    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
