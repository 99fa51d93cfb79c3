#pragma once

#include "game/KXBehaviour.h"

namespace Karvex {

// A pad that speeds runners up: the buff is renewed every physics step a runner stays on it, so
// the slow-down starts only once it has left.
class SpeedBoostPad : public KXBehaviour {
public:
    // Speed multiplier.
    float _speedBuffValue = 2.f;
    // Seconds the buff lasts after the last renewal.
    float _speedBuffDuration = 2.f;
    // Seconds to ease back to normal speed.
    float _slowDuration = 1.f;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
