#pragma once

#include "tournament/TournamentTier.h"

#include <string>

namespace Karvex {

// The persistent rank of a point total.
struct TournamentRankInfo {
    TournamentTier tier = TournamentTier::Bronze; // tier of the total
    int rank = 0;                                 // rank inside the tier, 1 to 3 (0 when default)
    int points = 0;                               // the total, 0 to 1200
    int progress = 0;                             // points into the current rank; 100 at the maximum
    bool isMaxRank = false;                       // true only at the maximum total

    // Bronze, rank 0, nothing earned: what a pending reward holds until one is set.
    TournamentRankInfo() = default;
    // All five values in declaration order.
    TournamentRankInfo(TournamentTier tier, int rank, int points, int progress, bool isMaxRank);

    // "Gold 2": also the localisation key of the rank's name.
    std::string DisplayName() const;

    bool operator==(const TournamentRankInfo&) const = default;
};

} // namespace Karvex
