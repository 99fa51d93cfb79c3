#pragma once

#include "game/KXBehaviour.h"

namespace Karvex {

// Marks an object that runners climb. Arrives with the traversal code; racers look for it.
class Climbable : public KXBehaviour {
public:
    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
