/*
 * Wires Next to the redirect through AddLeavingButton and logs each showing; the level is not
 * advanced here, so this screen only handles leaving.
 */
#include "game/MenuWin.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/Game.h"

namespace Karvex {

void MenuWin::Start() {
    AddLeavingButton(bNext.Get(), [] {
        engine::Log::Info("[MenuWin] Next");
        if (GAME)
            GAME->RedirectToChooseTeam();
    });
}

void MenuWin::Display() {
    AMenu::Display();
    engine::Log::Info("[MenuWin] shown");
}

void MenuWin::Register(engine::TypeRegistry& r) {
    r.Component<MenuWin>("MenuWin").Field("bNext", &MenuWin::bNext);
}

} // namespace Karvex
