#pragma once

#include "game/KXBehaviour.h"

namespace Karvex {

// Gliding with the glider bonus; enabled exactly when the run has it (Character::CheckBonuses).
// The glide itself arrives with the traversal code.
class FlyingBehaviour : public KXBehaviour {
public:
    // Gliding now.
    bool IsFlying() const { return false; }
    // Ends the glide.
    void StopFlying() {}

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
