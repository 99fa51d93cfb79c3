#pragma once

#include "player/Movable.h"

#include <cstdint>

namespace Karvex {

// A runner or police officer of a round: the player's character, bots and racers.
//
// Rules:
// - `type` defaults to Cop; templates and subclasses set it.
// - Die and RunAnimation are empty here; Character and Bot override them.
class Unit : public Movable {
public:
    // The unit's side.
    enum class UnitTypes : int32_t { Cop = 0, Civilian = 1 };

    // Chosen as target by a chasing police bot.
    bool IsTargeted = false;
    // Reached the end of its run.
    bool isDone = false;
    // The unit's side.
    UnitTypes type = UnitTypes::Cop;

    // Whether the unit is alive (true when created).
    bool isAlive() const { return _isAlive; }
    void SetIsAlive(bool alive) { _isAlive = alive; }

    // Kills the unit.
    virtual void Die() {}
    // Switches the run animation.
    virtual void RunAnimation(bool /*mode*/) {}

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    bool _isAlive = true;
};

} // namespace Karvex
