#pragma once

#include "game/KXBehaviour.h"

namespace Karvex {

// Bridge to the in-scene ads. Arrives with the ad bridge; this is the operation the game flow
// calls on every state change.
class GadsmeManager : public KXBehaviour {
public:
    // Allows or forbids clicks on in-scene ads.
    void EnableClicks(bool enabled);

    // Skips the base waking step (the bridge needs none of the scene services).
    void Awake() override {}

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
