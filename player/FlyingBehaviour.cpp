/*
 * Starts, sustains and ends a glide by watching whether the character is falling. Update decides
 * on the changes of state, FixedUpdate adds lift while _isFlying holds, and StopFlying is the one
 * place that clears the flag.
 */
#include "player/FlyingBehaviour.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Transform.h"
#include "player/Character.h"
#include "player/CharacterStat.h"

namespace Karvex {

using engine::Vector3;

void FlyingBehaviour::Awake() {
    KXBehaviour::Awake();
    _character = GetComponent<Character>();
    _characterStat = GetComponent<CharacterStat>();
}

bool FlyingBehaviour::IsBusy() const {
    return _characterStat && _characterStat->IsBusy();
}

bool FlyingBehaviour::CanFly() const {
    return _character && !IsBusy() && _character->IsFalling() && !_isFlying;
}

void FlyingBehaviour::Update() {
    // CanFly also refuses while busy, so a glide stopped here cannot start again in the same
    // frame.
    if (IsBusy())
        StopFlying();
    if (CanFly()) {
        // Makes CanFly false from now on, so the forward push and SlowFall happen once per glide.
        _isFlying = true;
        _character->FlyAnimation(true);
        _character->ApplyForce(transform().forward() * FORWARD_FORCE + Vector3::Up() * FLY_FORCE,
                               engine::ForceMode::Force);
        _character->SlowFall();
    } else if (_isFlying && _character && !_character->IsFalling()) {
        StopFlying();
    }
}

void FlyingBehaviour::FixedUpdate() {
    if (_isFlying && _character)
        _character->ApplyForce(Vector3::Up() * FLY_FORCE, engine::ForceMode::Force);
}

void FlyingBehaviour::OnDisable() {
    StopFlying();
}

void FlyingBehaviour::StopFlying() {
    // Update calls this on every busy frame, so the animation is switched off only when a glide
    // was really running.
    if (!_isFlying)
        return;
    _isFlying = false;
    if (_character)
        _character->FlyAnimation(false);
}

void FlyingBehaviour::Register(engine::TypeRegistry& r) {
    r.Component<FlyingBehaviour>("FlyingBehaviour");
}

} // namespace Karvex
