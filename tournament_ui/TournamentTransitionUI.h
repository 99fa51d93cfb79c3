#pragma once

#include "engine/core/Script.h"

namespace engine {
class TypeRegistry;
}

namespace Karvex {

// The round transition screen, a child of "MenuTournament". Arrives with the tournament screens.
class TournamentTransitionUI : public engine::Script {
public:
    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
