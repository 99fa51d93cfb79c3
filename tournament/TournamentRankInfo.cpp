/*
 * Fills a rank record from five values taken as given, and joins tier name and rank number into
 * its display text.
 */
#include "tournament/TournamentRankInfo.h"

namespace Karvex {

TournamentRankInfo::TournamentRankInfo(TournamentTier tier_, int rank_, int points_, int progress_,
                                       bool isMaxRank_)
    : tier(tier_), rank(rank_), points(points_), progress(progress_), isMaxRank(isMaxRank_) {}

std::string TournamentRankInfo::DisplayName() const {
    return TournamentTierName(tier) + " " + std::to_string(rank);
}

} // namespace Karvex
