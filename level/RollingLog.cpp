/*
 * Pulls the log down by lowering its body's velocity each frame, and switches the player's push
 * mode on and off as a collider tagged Player enters and leaves its trigger.
 */
#include "level/RollingLog.h"

#include "engine/assets/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "player/Character.h"
#include "player/Player.h"

namespace Karvex {

void RollingLog::Awake() {
    KXBehaviour::Awake();
    _rb = GetComponent<engine::Rigidbody>();
}

void RollingLog::Update() {
    // Just the vertical part changes: -2 becomes -3 with _gravityMult 1, and sideways speed is
    // kept.
    if (_rb)
        _rb->SetVelocity(_rb->velocity() - engine::Vector3::Up() * _gravityMult);
}

void RollingLog::SetPush(bool pushing) const {
    if (PLAYER && PLAYER->character)
        PLAYER->character->SetPushMode(pushing);
}

void RollingLog::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag("Player"))
        SetPush(true);
}

void RollingLog::OnTriggerExit(engine::Collider& other) {
    if (other.CompareTag("Player"))
        SetPush(false);
}

void RollingLog::Register(engine::TypeRegistry& r) {
    r.Component<RollingLog>("RollingLog").Field("_gravityMult", &RollingLog::_gravityMult);
}

} // namespace Karvex
