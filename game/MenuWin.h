#pragma once

#include "game/AMenu.h"

namespace engine {
class Button;
}

namespace Karvex {

// The win screen: Next asks for an interstitial, then goes home.
class MenuWin : public AMenu {
public:
    engine::Ref<engine::Button> bNext;

    void Display() override;
    void Start() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
