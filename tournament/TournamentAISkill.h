#pragma once

#include <cstdint>

namespace Karvex {

// Skill group of an AI opponent; shifts its difficulty tier by -1, 0 or +1.
enum class TournamentAISkill : int32_t {
    Weak = 0,
    Average = 1,
    Skilled = 2,
};

} // namespace Karvex
