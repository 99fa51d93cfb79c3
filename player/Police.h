#pragma once

#include "game/KXBehaviour.h"

namespace Karvex {

// The police avatar of officers and police bots. Arrives with the looks code; this is what the bots
// call.
class Police : public KXBehaviour {
public:
    // Plays the swing ("AttackAnim" = overrideIndex, or random with -1).
    void AttackAnimation(int overrideIndex);

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
