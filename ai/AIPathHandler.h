#pragma once

#include "game/KXBehaviour.h"

namespace Karvex {

// A map's racer route. Arrives with the racer AI's route code.
class AIPathHandler : public KXBehaviour {
public:
    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
