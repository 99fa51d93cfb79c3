#pragma once

#include "engine/core/Ref.h"
#include "game/KXBehaviour.h"

namespace engine {
class Transform;
}

namespace Karvex {

// A car the player can drive. Its parts, effects and wheels arrive with the level elements; these
// are what the player's driving uses.
class Car : public KXBehaviour {
public:
    // The seat the character jumps onto.
    engine::Ref<engine::Transform> playerSpot;

    // Starts driving.
    void Activate();
    // Stops driving: with `explode` the wreck stays and burns, without it the car is removed.
    void DestroySelf(bool explode);

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
