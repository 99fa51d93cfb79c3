#pragma once

#include "game/KXBehaviour.h"

namespace Karvex {

// A fountain prop; it reacts to nothing that enters it.
class Fountain : public KXBehaviour {
public:
    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
