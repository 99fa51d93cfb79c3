#pragma once

#include "engine/core/Script.h"

namespace engine {
class TypeRegistry;
}

namespace Karvex {

class Game;

// The round-start countdown of a tournament round. Arrives with the tournament screens; this is
// the operation the game flow calls.
class CountdownStartTournament : public engine::Script {
public:
    // Takes over the start of the round; false when it cannot (the game then starts at once).
    bool BeginRound(Game* game);

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
