#pragma once

#include "game/AMenu.h"

namespace engine {
class Button;
}

namespace Karvex {

// The lose screen: Retry, and Next (skip the level) after two losses in a row. Both ask for an
// interstitial first, then go home.
class MenuLose : public AMenu {
public:
    engine::Ref<engine::Button> bRetry;
    engine::Ref<engine::Button> bNext;

    // Shows the screen; Next only when Game::multiLose is above 1.
    void Display() override;

    void Start() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
