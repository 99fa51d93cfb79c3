#pragma once

#include "engine/math/Color.h"

#include <string>
#include <vector>

namespace Karvex {

// Built-in tournament tables: the defaults of new config assets and the rules' fallbacks.
class TournamentDefaults {
public:
    // Rank points by final placement, first to twentieth.
    static const std::vector<int>& FinalPlacementPoints();
    // Round points of a rioter by finishing placement, first to fifteenth.
    static const std::vector<int>& RioterPlacementPoints();
    // The opponents' accent palette (21 opaque colours).
    static const std::vector<engine::Color>& TournamentColors();
    // The opponents' name pool (146 names).
    static const std::vector<std::string>& OpponentNames();
};

} // namespace Karvex
