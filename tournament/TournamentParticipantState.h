#pragma once

#include "tournament/TournamentAISkill.h"

#include <string>

namespace Karvex {

// One participant of the running tournament; the manager's participant list owns these.
struct TournamentParticipantState {
    std::string id;                                       // "player" or "rival_NN"
    std::string displayName;                              // name shown on screens
    int totalPoints = 0;                                  // points summed over resolved rounds
    int lastRoundPoints = 0;                              // points of the last resolved round
    bool isPlayer = false;                                // the human player
    bool isPolice = false;                                // police in the current round
    TournamentAISkill skill = TournamentAISkill::Average; // skill group of an AI opponent

    TournamentParticipantState() = default;
    // A participant with no points yet.
    TournamentParticipantState(std::string id, std::string displayName, bool isPlayer, bool isPolice);

    // A new record with every field copied.
    TournamentParticipantState Clone() const { return *this; }

    bool operator==(const TournamentParticipantState&) const = default;
};

} // namespace Karvex
