/*
 * Caches the character's climbing, driving and flying siblings and answers state questions by
 * asking them. Awake fills the three references, and the const getters search again whenever one
 * is empty. The queries and DestroyCar go through those getters, so they do not depend on Awake
 * having found everything.
 */
#include "player/CharacterStat.h"

#include "engine/assets/Reflection.h"
#include "player/ClimbBehaviour.h"
#include "player/DriveBehaviour.h"
#include "player/FlyingBehaviour.h"

namespace Karvex {

void CharacterStat::Awake() {
    KXBehaviour::Awake();
    _climbBehaviour = GetComponent<ClimbBehaviour>();
    _flyBehaviour = GetComponent<FlyingBehaviour>();
    _driveBehaviour = GetComponent<DriveBehaviour>();
}

// The reference is mutable so that this const getter can fill it. While the sibling is absent, the
// search repeats on each call and the result is null, which callers must check.
ClimbBehaviour* CharacterStat::Climb() const {
    if (!_climbBehaviour)
        _climbBehaviour = GetComponent<ClimbBehaviour>();
    return _climbBehaviour.Get();
}

DriveBehaviour* CharacterStat::Drive() const {
    if (!_driveBehaviour)
        _driveBehaviour = GetComponent<DriveBehaviour>();
    return _driveBehaviour.Get();
}

FlyingBehaviour* CharacterStat::Fly() const {
    if (!_flyBehaviour)
        _flyBehaviour = GetComponent<FlyingBehaviour>();
    return _flyBehaviour.Get();
}

bool CharacterStat::IsBusy() const {
    const ClimbBehaviour* climb = Climb();
    if (!climb)
        return false;
    // Driving is optional here: without a drive behaviour, climbing alone decides the answer.
    const DriveBehaviour* drive = Drive();
    return climb->IsClimbing() || (drive && drive->IsDriving());
}

bool CharacterStat::IsDriving() const {
    const DriveBehaviour* drive = Drive();
    return drive && drive->IsDriving();
}

bool CharacterStat::IsFlying() const {
    const FlyingBehaviour* fly = Fly();
    return fly && fly->IsFlying();
}

void CharacterStat::DestroyCar(bool explode) {
    if (DriveBehaviour* drive = Drive())
        drive->DestroyCar(explode);
}

void CharacterStat::Register(engine::TypeRegistry& r) {
    r.Component<CharacterStat>("CharacterStat");
}

} // namespace Karvex
