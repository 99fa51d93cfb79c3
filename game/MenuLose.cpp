/*
 * Wires Retry and Next. Both go through RedirectToChooseTeam, but Next first moves the saved level
 * on and clears the loss count that Display reads to decide whether Next appears.
 */
#include "game/MenuLose.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/DataManager.h"
#include "game/Game.h"

namespace Karvex {

void MenuLose::Start() {
    AddLeavingButton(bRetry.Get(), [] {
        engine::Log::Info("[MenuLose] Retry");
        if (GAME)
            GAME->RedirectToChooseTeam();
    });
    AddLeavingButton(bNext.Get(), [] {
        engine::Log::Info("[MenuLose] Next");
        if (DATAMANAGER)
            DATAMANAGER->NextLevel();
        if (GAME) {
            GAME->SetMultiLose(0);
            GAME->RedirectToChooseTeam();
        }
    });
}

void MenuLose::Display() {
    AMenu::Display();
    // A count of 1 hides Next and 2 shows it; without Game it is hidden.
    if (bNext)
        bNext->gameObject().SetActive(GAME && GAME->multiLose() > 1);
    engine::Log::Info("[MenuLose] shown");
}

void MenuLose::Register(engine::TypeRegistry& r) {
    r.Component<MenuLose>("MenuLose").Field("bRetry", &MenuLose::bRetry).Field("bNext", &MenuLose::bNext);
}

} // namespace Karvex
