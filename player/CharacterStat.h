#pragma once

#include "engine/core/Ref.h"
#include "game/KXBehaviour.h"

namespace Karvex {

class ClimbBehaviour;
class DriveBehaviour;
class FlyingBehaviour;

// Gathers the behaviours that take the body over from the controller (climbing, driving, gliding)
// and answers whether the character is busy. The siblings are found when it wakes; one added
// later is found on first use.
class CharacterStat : public KXBehaviour {
public:
    // Climbing, or driving a car; false without a climb behaviour.
    bool IsBusy() const;
    // Driving a car.
    bool IsDriving() const;
    // Gliding.
    bool IsFlying() const;
    // Ends driving; the car explodes with `explode`.
    void DestroyCar(bool explode);

    void Awake() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    ClimbBehaviour* Climb() const;
    DriveBehaviour* Drive() const;
    FlyingBehaviour* Fly() const;

    mutable engine::Ref<ClimbBehaviour> _climbBehaviour;
    mutable engine::Ref<FlyingBehaviour> _flyBehaviour;
    mutable engine::Ref<DriveBehaviour> _driveBehaviour;
};

} // namespace Karvex
