#pragma once

#include "game/KXBehaviour.h"

namespace Karvex {

// A pad that launches the runner that steps on it.
//
// Rules:
// - "Player": the Character's ForcedJump(_bumpForce x 100) and a medium haptic tick.
// - "AI": the racer's ForcedJump, along the pad's forward axis when _forceAIDirection. Police and
//   crowd bots are tagged "AI" too but have no AIController: they are skipped.
class BumpPad : public KXBehaviour {
public:
    // Jump force, in hundredths of the force given.
    float _bumpForce = 3.f;
    // Launch racers along the pad's forward axis.
    bool _forceAIDirection = false;

    void OnTriggerEnter(engine::Collider& other) override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
