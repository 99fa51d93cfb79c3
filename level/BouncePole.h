#pragma once

#include "game/KXBehaviour.h"

namespace Karvex {

// A pole that throws back the runner ("Player" or "AI") that hits it, then rests 0.5 s.
//
// Rules:
// - The throw is a horizontal acceleration of BOUNCE_FORCE for one physics step (mass ignored),
//   on the body attached to the hitting collider; a runner without one is skipped (logged once).
class BouncePole : public KXBehaviour {
public:
    // Seconds between two throws.
    static inline float BOUNCE_DELAY = 0.5f;
    // Acceleration of the throw.
    static inline float BOUNCE_FORCE = 5000.f;

    // Whether the next hit throws.
    bool canBounce() const { return _canBounce; }

    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    bool _canBounce = true;
    float _elapsedTime = 0.f;
    bool _reportedNoBody = false;
};

} // namespace Karvex
