/*
 * Registers the transition screen as a component under its class name, chaining no fields.
 */
#include "tournament_ui/TournamentTransitionUI.h"

#include "engine/assets/Reflection.h"

namespace Karvex {

void TournamentTransitionUI::Register(engine::TypeRegistry& r) {
    r.Component<TournamentTransitionUI>("TournamentTransitionUI");
}

} // namespace Karvex
