/*
 * Moves the given id and display name into a participant record, whose points and skill keep their
 * declared defaults.
 */
#include "tournament/TournamentParticipantState.h"

#include <utility>

namespace Karvex {

TournamentParticipantState::TournamentParticipantState(std::string id_, std::string displayName_,
                                                       bool isPlayer_, bool isPolice_)
    : id(std::move(id_)), displayName(std::move(displayName_)), isPlayer(isPlayer_), isPolice(isPolice_) {}

} // namespace Karvex
