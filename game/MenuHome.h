#pragma once

#include "engine/core/GameObject.h"
#include "game/AMenu.h"

namespace Karvex {

// The home screen: level label, Play and the pre-run bonus offer. Its buttons and the offer
// arrive with the menus; the map switches the team labels.
class MenuHome : public AMenu {
public:
    // The "cop" and "rioter" team labels.
    engine::Ref<engine::GameObject> teamCopText;
    engine::Ref<engine::GameObject> teamRiotText;

    // Shows the screen with the saved level.
    void Display() override;
    // The classic pre-run bonus offer.
    void Init();
    // The tournament round's bonus offer.
    void InitTournamentRound();
    // Shows the customization button.
    void SetCustomizeMenuButton();

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
