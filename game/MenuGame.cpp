#include "game/MenuGame.h"

#include "engine/assets/Reflection.h"
#include "game/KillCounter.h"
#include "game/UIArrows.h"
#include "game/UIRescue.h"
#include "player/ComboMeter.h"
#include "player/Joystick.h"

namespace Karvex {

void MenuGame::PlayTournamentProtectionBreakFeedback(const TournamentProtectionBreakContext& /*context*/) {}

void MenuGame::Register(engine::TypeRegistry& r) {
    r.Component<MenuGame>("MenuGame")
        .Field("joystick", &MenuGame::joystick)
        .Field("comboMeter", &MenuGame::comboMeter)
        .Field("killCounter", &MenuGame::killCounter)
        .Field("uIArrows", &MenuGame::uIArrows)
        .Field("uIRescue", &MenuGame::uIRescue);
}

} // namespace Karvex
