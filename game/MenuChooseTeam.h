#pragma once

#include "game/AMenu.h"

namespace engine {
class Button;
}

namespace Karvex {

// The team choice screen (no state of the game shows it): Riot, Cop and Random ask for an
// interstitial, then go home; settings opens the SDK's window.
class MenuChooseTeam : public AMenu {
public:
    engine::Ref<engine::Button> bRiot;
    engine::Ref<engine::Button> bCop;
    engine::Ref<engine::Button> bRandom;
    engine::Ref<engine::Button> bSetting;

    void Start() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
