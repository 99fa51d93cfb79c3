#pragma once

#include <cstdint>

namespace Karvex {

// Where the running tournament stands.
enum class TournamentPhase : int32_t {
    Idle = 0,
    Playing = 1,
    RoundTransition = 2,
    Results = 3,
};

} // namespace Karvex
