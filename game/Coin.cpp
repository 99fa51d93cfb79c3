/*
 * Handles the pickup of a coin: the first contact by the player marks it collected, spawns the
 * effect, credits the coin and starts its short exit.
 */
#include "game/Coin.h"

#include "engine/assets/Prefab.h"
#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TransformTweens.h"
#include "game/DataManager.h"
#include "game/Game.h"
#include "game/ResourcesManager.h"

namespace Karvex {

void Coin::OnTriggerEnter(engine::Collider& other) {
    if (_collected || !other.gameObject().CompareTag("Player"))
        return;
    // Set before anything else, because the object stays alive for a while and could be touched
    // again.
    _collected = true;
    const auto effect =
        RESOURCESMANAGER ? RESOURCESMANAGER->GetPrefab(ResourcesManager::PICK_COIN_EFFECT) : nullptr;
    if (effect && effect->root())
        engine::Instantiate(*effect->root(), transform().position(), engine::Quaternion::Identity(),
                            GAME ? GAME->trash() : nullptr);
    if (DATAMANAGER)
        DATAMANAGER->AddCoin();
    // The rise starts from the coin's current local height and ends before the delayed
    // destruction.
    engine::TweenLocalMoveY(transform(), transform().localPosition().y + 0.1f, 0.1f);
    engine::Destroy(&gameObject(), 0.15f);
}

void Coin::Register(engine::TypeRegistry& r) {
    r.Component<Coin>("Coin");
}

} // namespace Karvex
