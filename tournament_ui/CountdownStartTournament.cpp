/*
 * Declines every round start without reading the game pointer, and registers the script type by
 * name.
 */
#include "tournament_ui/CountdownStartTournament.h"

#include "engine/assets/Reflection.h"

namespace Karvex {

bool CountdownStartTournament::BeginRound(Game* /*game*/) {
    return false;
}

void CountdownStartTournament::Register(engine::TypeRegistry& r) {
    r.Component<CountdownStartTournament>("CountdownStartTournament");
}

} // namespace Karvex
