#pragma once

#include "game/KXBehaviour.h"

namespace Karvex {

// Marks an object for the map's own use; no behaviour.
class Shortcut : public KXBehaviour {
public:
    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
