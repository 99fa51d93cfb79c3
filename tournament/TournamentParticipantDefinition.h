#pragma once

#include <string>

namespace Karvex {

// One opponent slot of a tournament.
struct TournamentParticipantDefinition {
    std::string id; // "rival_NN"

    bool operator==(const TournamentParticipantDefinition&) const = default;
};

} // namespace Karvex
