#pragma once

#include "game/AMenu.h"

namespace Karvex {

class ComboMeter;
class Joystick;
class KillCounter;
class UIArrows;
class UIRescue;
struct TournamentProtectionBreakContext;

// The in-game HUD. Its buttons and widgets arrive with the menus; these are the parts the game
// flow reaches.
class MenuGame : public AMenu {
public:
    // The on-screen joystick.
    engine::Ref<Joystick> joystick;
    // The combo counter.
    engine::Ref<ComboMeter> comboMeter;
    // The cop round's counters.
    engine::Ref<KillCounter> killCounter;
    // The off-screen rioter arrows.
    engine::Ref<UIArrows> uIArrows;
    // The revive offer.
    engine::Ref<UIRescue> uIRescue;

    // Plays the feedback of a racer's tournament protection absorbing a police hit.
    void PlayTournamentProtectionBreakFeedback(const TournamentProtectionBreakContext& context);

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
