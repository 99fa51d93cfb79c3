/*
 * Turns a tier into readable text through a switch over the four enumerators.
 */
#include "tournament/TournamentTier.h"

namespace Karvex {

std::string TournamentTierName(TournamentTier tier) {
    switch (tier) {
    case TournamentTier::Bronze:
        return "Bronze";
    case TournamentTier::Silver:
        return "Silver";
    case TournamentTier::Gold:
        return "Gold";
    case TournamentTier::Diamond:
        return "Diamond";
    }
    // Reached by a value cast from outside the enum: 7 gives "7".
    return std::to_string(static_cast<int32_t>(tier));
}

} // namespace Karvex
