#pragma once

#include "game/Unit.h"

namespace engine {
class Transform;
}

namespace Karvex {

// The physical body of police and crowd bots. Arrives with the bot code.
class Bot : public Unit {
public:
    void Die() override;
    // Throws the bot's ragdoll away from `target`.
    void EnableRagdoll(engine::Transform* target);
    // Plays the win animation.
    void WinAnimation();

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
