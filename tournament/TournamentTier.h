#pragma once

#include <cstdint>
#include <string>

namespace Karvex {

// Persistent rank tiers, lowest first.
enum class TournamentTier : int32_t {
    Bronze = 0,
    Silver = 1,
    Gold = 2,
    Diamond = 3,
};

// Member name of a tier ("Gold"); an out-of-range value reads as its number.
std::string TournamentTierName(TournamentTier tier);

} // namespace Karvex
