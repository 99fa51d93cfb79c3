#pragma once

#include "game/KXBehaviour.h"

namespace Karvex {

// A coin pickup. A "Player"-tagged collider entering its trigger spawns "PickCoinEffect" under
// the level's Trash, adds one coin, lifts the coin 0.1 over 0.1 s and destroys it 0.15 s later.
// The first pickup wins: later contacts in those 0.15 s count nothing.
class Coin : public KXBehaviour {
public:
    // Whether it has been picked up.
    bool collected() const { return _collected; }

    void OnTriggerEnter(engine::Collider& other) override;

    // Declares the (field-less) type.
    static void Register(engine::TypeRegistry& r);

private:
    bool _collected = false;
};

} // namespace Karvex
