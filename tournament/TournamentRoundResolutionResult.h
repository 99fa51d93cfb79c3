#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Karvex {

// What TournamentRules::ResolveRound settled for one round.
struct TournamentRoundResolutionResult {
    std::map<std::string, int> roundPoints;                   // round points per id, never negative
    std::map<std::string, int> roundPointsBeforeDeathPenalty; // killed rioters' points before halving
    std::set<std::string> killedRioterIds;                    // rioters that died
    std::map<std::string, int> rioterArrestOrders;            // 1-based arrest order per id
    std::set<std::string> arrestedRioterIds;                  // arrested rioters
    std::map<std::string, int> policeArrestCounts;            // arrests per AI police officer
    std::vector<std::string> automaticArrestedRioterIds;      // arrests made by the resolution, in order
    int playerRoundPlacement = 0;                             // the player's place among the rioters
    int playerRoundPoints = 0;                                // the player's points of the round
};

} // namespace Karvex
