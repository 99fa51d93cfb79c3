/*
 * Turns contact with a car's trigger into driving it, and ends the drive when the car is
 * destroyed. OnTriggerEnter freezes the character and starts two tweens on its body; the end of
 * the jump, or having no body at all, leads to CompleteBoarding, which hangs the car under the
 * character and hands control back. DestroyCar can cut in during the jump or after it, so
 * _isDriving, _isBoarding and _car together record how far things have got.
 */
#include "player/DriveBehaviour.h"

#include "engine/animation/Animator.h"
#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyTweens.h"
#include "game/Game.h"
#include "level/Car.h"
#include "player/Character.h"

namespace Karvex {

void DriveBehaviour::Awake() {
    KXBehaviour::Awake();
    _character = GetComponent<Character>();
}

void DriveBehaviour::OnTriggerEnter(engine::Collider& other) {
    // _isDriving is set before the jump begins, so another car touched in mid-air or during the
    // drive is ignored.
    if (_isDriving || !_character)
        return;
    // Found among the trigger's parents (engine/core: GetComponentInParent).
    _car = other.GetComponentInParent<Car>();
    if (!_car)
        return;
    Car* car = _car.Get();
    _isDriving = true;
    _isBoarding = true;
    _character->Freeze();
    _character->SetEnabled(false);
    car->Activate();
    if (engine::Animator* a = _character->animator())
        a->SetBool("Drive", true);
    engine::Rigidbody* rb = _character->body();
    engine::Transform* spot = car->playerSpot ? car->playerSpot.Get() : &car->transform();
    if (!rb) {
        CompleteBoarding();
        return;
    }
    // The jump takes 0.5 s and the turn 0.4 s, so only the jump, the later to end, carries the
    // completion callback.
    _jumpTween = engine::TweenJump(*rb, spot->position(), 1.f, 1, BOARDING_DURATION)
                     .SetEase(engine::Ease::Linear)
                     .OnComplete([this] { CompleteBoarding(); });
    _turnTween =
        engine::TweenRotate(*rb, spot->rotation(), BOARDING_TURN_DURATION).SetEase(engine::Ease::Linear);
}

void DriveBehaviour::CompleteBoarding() {
    _isBoarding = false;
    if (!_character)
        return;
    Car* car = _car.Get();
    // Fails when DestroyCar makes the call, since it has already cleared both; then only the
    // unfreezing and enabling below take place.
    if (car && _isDriving) {
        engine::Transform& self = _character->transform();
        engine::Transform* seat = self.childCount() > 0 ? self.GetChild(0) : &self;
        car->transform().SetParent(seat, true);
        car->transform().SetLocalRotation(engine::Quaternion::Identity());
        _character->DriveCar();
    }
    _character->Unfreeze();
    _character->SetEnabled(true);
}

void DriveBehaviour::KillBoardingTweens() {
    _jumpTween.Kill();
    _turnTween.Kill();
}

void DriveBehaviour::DestroyCar(bool explode) {
    Car* car = _car.Get();
    if (!car)
        return;
    _isDriving = false;
    const bool boarding = _isBoarding;
    KillBoardingTweens();
    if (_character)
        _character->StopDrivingCar();
    // After boarding the car hangs under the character, so it is moved out before it destroys
    // itself.
    if (GAME && GAME->trash())
        car->transform().SetParent(GAME->trash(), true);
    car->DestroySelf(explode);
    _car = nullptr;
    // A car lost mid-jump: the completion will not come, so the body is given back here.
    if (boarding)
        CompleteBoarding();
}

void DriveBehaviour::Register(engine::TypeRegistry& r) {
    r.Component<DriveBehaviour>("DriveBehaviour");
}

} // namespace Karvex
