#pragma once

#include "game/KXBehaviour.h"

namespace Karvex {

class AIPathHandler;

// The racer AI. Arrives with the racer code; this is the operation the map calls.
class AIController : public KXBehaviour {
public:
    // Starts the racer on `path`, the map's route.
    void Init(AIPathHandler* path);

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
