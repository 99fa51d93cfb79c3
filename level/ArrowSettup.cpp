/*
 * Hides an arrow at scale zero and polls the player's distance until it is in range, then stops
 * polling and tweens the arrow to the scale it had on waking.
 */
#include "level/ArrowSettup.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "player/Character.h"
#include "player/Player.h"

namespace Karvex {

void ArrowSettup::Awake() {
    KXBehaviour::Awake();
    // Saved before the scale is zeroed, since it is the tween's target.
    _initialScale = transform().localScale();
    if (CheckDistanceToCamera())
        return;
    transform().SetLocalScale(engine::Vector3::Zero());
    InvokeRepeating("CheckDistanceToCamera", 0.1f, 0.1f, [this] { CheckDistanceToCamera(); });
}

bool ArrowSettup::CheckDistanceToCamera() {
    // Without a player the answer is false, so the polling goes on until there is one.
    if (!PLAYER)
        return false;
    // The player's object stays on its start; the character under it is what runs.
    const engine::Transform& player =
        PLAYER->character ? PLAYER->character->transform() : PLAYER->transform();
    const float d = engine::Vector3::Distance(transform().position(), player.position());
    // Exactly 75 units is still out of range, and so is a distance that is not a number.
    if (!(d < MINIMUM_DISTANCE))
        return false;
    // Ends the repeating call, so the tween is not restarted every 0.1 s.
    CancelInvoke();
    engine::TweenScale(transform(), _initialScale, 0.5f).SetEase(engine::Ease::Linear);
    return true;
}

void ArrowSettup::Register(engine::TypeRegistry& r) {
    r.Component<ArrowSettup>("ArrowSettup");
}

} // namespace Karvex
