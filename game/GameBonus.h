#pragma once

#include <cstdint>

namespace Karvex {

// Pre-run bonus flags; `Game` exposes this as `Game::Bonus` (using Bonus = GameBonus;).
enum class GameBonus : int32_t {
    None = 0,
    Armor = 1,
    Roller = 2,
    NoTrap = 3,
    SlowCops = 4,
    LessCops = 5,
    Giant = 6,
    DeltaPlane = 7,
    Quad = 8,
    Count = 9,
};

} // namespace Karvex
