#pragma once

#include "game/KXBehaviour.h"

namespace Karvex {

// Answers whether the character's body is taken over (climbing, driving). The climbing, driving
// and gliding behaviours arrive with the traversal code; until then nothing is ever busy.
class CharacterStat : public KXBehaviour {
public:
    // Climbing, or driving a car.
    bool IsBusy() const { return false; }
    // Driving a car.
    bool IsDriving() const { return false; }
    // Gliding.
    bool IsFlying() const { return false; }
    // Ends driving; the car explodes with `explode`.
    void DestroyCar(bool /*explode*/) {}

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
