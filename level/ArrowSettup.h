#pragma once

#include "engine/math/Vector3.h"
#include "game/KXBehaviour.h"

namespace Karvex {

// A guide arrow that grows in over 0.5 s the first time the player's character comes within 75
// units.
// It checks the distance when it wakes (before the level build resets the player, so the first
// check sees the player's old place) and then every 0.1 s by the repeating call
// "CheckDistanceToCamera" until the player is in range.
class ArrowSettup : public KXBehaviour {
public:
    // Range at which the arrow shows.
    static inline float MINIMUM_DISTANCE = 75.f;

    // True (and the arrow grows in) once the player is in range.
    bool CheckDistanceToCamera();

    void Awake() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    engine::Vector3 _initialScale;
};

} // namespace Karvex
