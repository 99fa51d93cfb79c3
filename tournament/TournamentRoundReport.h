#pragma once

#include "tournament/TournamentStanding.h"

#include <vector>

namespace Karvex {

// One resolved round as the screens show it.
struct TournamentRoundReport {
    int roundNumber = 0;                             // 1-based round number
    bool playerSucceeded = false;                    // the player won the round
    bool isPoliceRound = false;                      // the player was police
    int playerRoundPlacement = 0;                    // place among the rioters; 0 in a police round
    int playerArrestCount = 0;                       // the player's own arrests in a police round
    int playerPlacement = 0;                         // overall placement after the round
    int playerRoundPoints = 0;                       // points of the round
    int rankPointsGained = 0;                        // final rank reward; only in the last round's report
    std::vector<TournamentStanding> standingsBefore; // overall table before the round
    std::vector<TournamentStanding> standingsAfter;  // overall table after the round
    std::vector<TournamentStanding> rioterStandings; // the round's rioters
    std::vector<TournamentStanding> policeStandings; // the round's police
};

} // namespace Karvex
