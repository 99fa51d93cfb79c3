#pragma once

#include "game/KXBehaviour.h"

namespace Karvex {

struct TournamentProtectionBreakContext;

// The feedback of an arrest on a cop map (flash, pop, ragdoll, impact). Its work arrives with the
// feedback code; this is the operation the in-game menu forwards to.
class ArrestFeedback : public KXBehaviour {
public:
    // A tournament protection absorbed a police hit.
    void PlayProtectionBreakFeedback(const TournamentProtectionBreakContext& context);

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
