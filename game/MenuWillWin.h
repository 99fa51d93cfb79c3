#pragma once

#include "game/AMenu.h"

namespace engine {
class Slider;
}

namespace Karvex {

// The will-win screen with its power gauge (nothing shows it).
class MenuWillWin : public AMenu {
public:
    // The power gauge.
    engine::Ref<engine::Slider> fillPower;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
