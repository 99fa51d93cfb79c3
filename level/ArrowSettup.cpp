#include "level/ArrowSettup.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "player/Player.h"

namespace Karvex {

void ArrowSettup::Awake() {
    KXBehaviour::Awake();
    _initialScale = transform().localScale();
    if (CheckDistanceToCamera())
        return;
    transform().SetLocalScale(engine::Vector3::Zero());
    InvokeRepeating("CheckDistanceToCamera", 0.1f, 0.1f, [this] { CheckDistanceToCamera(); });
}

bool ArrowSettup::CheckDistanceToCamera() {
    if (!PLAYER)
        return false;
    const float d = engine::Vector3::Distance(transform().position(), PLAYER->transform().position());
    if (!(d < MINIMUM_DISTANCE))
        return false;
    CancelInvoke();
    engine::TweenScale(transform(), _initialScale, 0.5f).SetEase(engine::Ease::Linear);
    return true;
}

void ArrowSettup::Register(engine::TypeRegistry& r) {
    r.Component<ArrowSettup>("ArrowSettup");
}

} // namespace Karvex
