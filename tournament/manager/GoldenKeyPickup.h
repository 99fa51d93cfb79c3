#pragma once

#include "game/KXBehaviour.h"

namespace Karvex {

// A golden key to pick up on a map. Arrives with the tournament code; this is the operation the
// level build calls.
class GoldenKeyPickup : public KXBehaviour {
public:
    // Makes the key collectable again for a new attempt at the level.
    void ResetForLevelAttempt();

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
