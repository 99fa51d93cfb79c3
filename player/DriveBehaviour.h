#pragma once

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/KXBehaviour.h"
#include "level/Car.h"

namespace engine {
class Animator;
class Collider;
} // namespace engine

namespace Karvex {

class Character;

// Driving a car, for the player's character only.
//
// Rules:
// - A trigger with a Car among its parents starts boarding: the character is frozen and its
//   Character component disabled during a 0.5 s rigid-body jump onto the car's playerSpot; then
//   the car rides under the character's first child and the controller drives with the car's
//   speed and turn limit.
// - Driving holds from the boarding on: a hazard during the jump takes the driving branch and
//   destroys the car. Destroying the car kills the boarding tweens and gives the body back
//   (unfrozen, Character enabled); a completion finding no car or no driving does only that.
class DriveBehaviour : public KXBehaviour {
public:
    // Seconds of the boarding jump and of its turn.
    static constexpr float BOARDING_DURATION = 0.5f;
    static constexpr float BOARDING_TURN_DURATION = 0.4f;

    // Driving (boarding included).
    bool IsDriving() const { return _isDriving; }
    // Still jumping onto the car.
    bool IsBoarding() const { return _isBoarding; }
    // The car being driven (none once destroyed).
    Car* car() const { return _car.Get(); }
    // Ends driving: the car goes under "Trash" and destroys itself (exploding with `explode`).
    void DestroyCar(bool explode);

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    void CompleteBoarding();
    void KillBoardingTweens();

    bool _isDriving = false;
    bool _isBoarding = false;
    engine::Ref<Car> _car;
    engine::Ref<Character> _character;
    engine::Tween _jumpTween;
    engine::Tween _turnTween;
};

} // namespace Karvex
