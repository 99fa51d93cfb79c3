/*
 * Keeps this object at a fixed world-space offset from the followed point and leaves its rotation
 * alone. Nothing moves until Reset has supplied an offset and Follow a target, in either order;
 * both also reposition at once instead of waiting for the next late update.
 */
#include "player/Cam.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "player/Character.h"
#include "player/Player.h"

namespace Karvex {

void Cam::Reset(const engine::Vector3& mapCameraOffset) {
    _offset = mapCameraOffset;
    _hasOffset = true;
    LateUpdate();
}

void Cam::Follow(engine::Transform* target) {
    _target = target;
    LateUpdate();
}

void Cam::Wasted() {}

void Cam::BeginFinishJumpFollow(engine::Transform* /*target*/) {}

engine::Transform* Cam::FollowedPoint() const {
    if (!_target)
        return nullptr;
    // Looked up on each call, so a Player that gets another character is followed without a new
    // Follow. With no character set, the Player's own transform is used.
    if (const Player* p = _target->GetComponent<Player>(); p && p->character)
        return &p->character->transform();
    return _target.Get();
}

void Cam::LateUpdate() {
    engine::Transform* point = FollowedPoint();
    if (!point || !_hasOffset)
        return;
    transform().SetPosition(point->position() + _offset);
}

void Cam::TweenBaseFieldOfView(float /*value*/, float /*duration*/) {}

void Cam::SetBaseFieldOfView(float /*value*/) {}

void Cam::SetSpeedFeedback(float /*speed*/, float /*normalSpeed*/, const engine::Vector3& /*direction*/) {}

engine::Transform& Cam::cameraTransform() const {
    return kxCamera ? kxCamera->transform() : transform();
}

void Cam::Register(engine::TypeRegistry& r) {
    r.Component<Cam>("Cam").Field("kxCamera", &Cam::kxCamera);
}

} // namespace Karvex
