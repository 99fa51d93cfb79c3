#pragma once

#include "tournament/TournamentAISkill.h"
#include "tournament/TournamentParticipantState.h"

#include <string>

namespace Karvex {

// One row of a leaderboard; tables are built fresh each time.
struct TournamentStanding {
    std::string id;                                       // participant id
    std::string displayName;                              // name shown in the row
    int placement = 0;                                    // 1-based row; 0 until a table numbers it
    int totalPoints = 0;                                  // overall points
    int roundPoints = 0;                                  // the participant's last round points
    bool isPlayer = false;                                // the human player
    bool isPolice = false;                                // police in the round
    TournamentAISkill skill = TournamentAISkill::Average; // skill group
    bool wasKilled = false;                // died in the round just resolved (rioter table only)
    int roundPointsBeforeDeathPenalty = 0; // round points before a killed rioter's halving
    int roundPointsAfterDeathPenalty = 0;  // round points after it

    TournamentStanding() = default;
    // A row for a participant: round points fill both penalty fields, placement stays 0.
    explicit TournamentStanding(const TournamentParticipantState& participant);

    bool operator==(const TournamentStanding&) const = default;
};

} // namespace Karvex
