/*
 * Wires the team screen's buttons: the three team buttons share one handler that sends the game to
 * its Home state, so the choice itself is not recorded here, and settings opens directly without
 * going through AddLeavingButton.
 */
#include "game/MenuChooseTeam.h"

#include "engine/assets/Reflection.h"
#include "engine/ui/Button.h"
#include "game/Game.h"
#include "game/SdkCalls.h"

namespace Karvex {

void MenuChooseTeam::Start() {
    for (engine::Button* b : {bRiot.Get(), bCop.Get(), bRandom.Get()})
        AddLeavingButton(b, [] {
            if (GAME)
                GAME->SetState(Game::States::Home);
        });
    if (bSetting)
        bSetting->onClick.AddListener([] { SdkCalls::ShowSettings(); });
}

void MenuChooseTeam::Register(engine::TypeRegistry& r) {
    r.Component<MenuChooseTeam>("MenuChooseTeam")
        .Field("bRiot", &MenuChooseTeam::bRiot)
        .Field("bCop", &MenuChooseTeam::bCop)
        .Field("bRandom", &MenuChooseTeam::bRandom)
        .Field("bSetting", &MenuChooseTeam::bSetting);
}

} // namespace Karvex
