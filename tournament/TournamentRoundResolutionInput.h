#pragma once

#include "tournament/TournamentParticipantState.h"
#include "tournament/TournamentRioterProgress.h"

#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Karvex {

// The frozen race handed to TournamentRules::ResolveRound. The collections are read-only views of
// the manager's live state (null reads as missing) and must outlive the single resolve call.
struct TournamentRoundResolutionInput {
    const std::vector<TournamentParticipantState>* participants = nullptr; // player first
    bool isPoliceRound = false;                                            // the player is police this round
    bool playerSucceeded = false; // the round ended in a win for the player
    int playerRoundPlacement = 0; // the player's place among the rioters; 0 in a police round
    int playerArrestCount = 0;    // the player's own arrests in a police round
    float playerForwardProgress = -std::numeric_limits<float>::infinity(); // as in TournamentRioterProgress
    const std::vector<TournamentRioterProgress>* rioterProgress = nullptr; // one entry per rioter opponent
    const std::set<std::string>* killedRioterIds = nullptr;                // ids with a death order
    const std::map<std::string, int>* rioterArrestOrders = nullptr;        // 1-based arrest order per id
    const std::set<std::string>* arrestedRioterIds = nullptr;              // arrested rioters
    const std::map<std::string, int>* policeArrestCounts = nullptr;        // arrests per AI police officer
    int automaticArrestTargetCount = 0;                       // extra arrests to force after a top finish
    float automaticArrestChance = 0.f;                        // chance of an automatic arrest per candidate
    const std::vector<float>* automaticArrestRolls = nullptr; // uniform draws in 0..1, used in order
};

} // namespace Karvex
