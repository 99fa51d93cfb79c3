#include "game/MenuHome.h"

#include "engine/assets/Reflection.h"

namespace Karvex {

void MenuHome::Display() {
    AMenu::Display();
}

void MenuHome::Init() {}

void MenuHome::InitTournamentRound() {}

void MenuHome::SetCustomizeMenuButton() {}

void MenuHome::Register(engine::TypeRegistry& r) {
    r.Component<MenuHome>("MenuHome")
        .Field("teamCopText", &MenuHome::teamCopText)
        .Field("teamRiotText", &MenuHome::teamRiotText);
}

} // namespace Karvex
