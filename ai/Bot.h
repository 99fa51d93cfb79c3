#pragma once

#include "game/Unit.h"

namespace Karvex {

// The physical body of police and crowd bots. Arrives with the bot code.
class Bot : public Unit {
public:
    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
