/*
 * Fires bullets in two ways. Targeted shots, from Attack and ShootPlayer, are tweened to where the
 * target stood when fired, and the kill happens in the tween's completion, not by collision.
 * Automatic shots go from Update through Shoot, which hands a direction to the Bullet component.
 * Both ways take their bullet from NewBullet and end in ShootVisual, which lowers the _canShoot
 * flag that Update waits on. The flight callbacks hold Refs and test them on arrival, since the
 * racer, the bullet or the guard may be gone by then.
 */
#include "level/ShootingBehaviour.h"

#include "ai/AIController.h"
#include "engine/animation/Animator.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyTweens.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/Game.h"
#include "game/KxGameObjectExtensions.h"
#include "game/ResourcesManager.h"
#include "game/RichSoundSample.h"
#include "game/Unit.h"
#include "level/Bullet.h"
#include "player/Cam.h"
#include "player/Character.h"
#include "player/Player.h"
#include "player/RagdollBehaviour.h"
#include "player/SoundConfigSO.h"
#include "sdk/core/KXManager.h"
#include "sdk/sound/SoundManager.h"

#include <algorithm>

namespace Karvex {

namespace {

constexpr const char* kShootEffect = "ShootEffect";

// Returns null when the resources manager, the prefab or its root is missing, so callers test the
// result before using it. Without a game the object is spawned with no parent.
engine::GameObject* Spawn(const char* name, const engine::Vector3& at) {
    const auto prefab =
        KXBehaviour::RESOURCESMANAGER ? KXBehaviour::RESOURCESMANAGER->GetPrefab(name) : nullptr;
    if (!prefab || !prefab->root())
        return nullptr;
    return engine::Instantiate(*prefab->root(), at, engine::Quaternion::Identity(),
                               KXBehaviour::GAME ? KXBehaviour::GAME->trash() : nullptr);
}

// Moves `bullet` straight to `target`'s x/z at its own height at the bullet speed, then `done`.
// The tween belongs to the bullet's body (or transform): it dies with it, without completing.
void Fly(engine::GameObject& bullet, const engine::Vector3& target, std::function<void()> done) {
    engine::Vector3 end = target;
    end.y = bullet.transform().position().y;
    bullet.transform().LookAt(target);
    if (auto* body = bullet.GetComponent<engine::Rigidbody>()) {
        // Kinematic, so the tween alone moves the body and gravity or contacts can't bend the
        // path.
        body->SetIsKinematic(true);
        // Speed based: the third argument is units per second, so 30 units take 30 / 75 = 0.4 s.
        engine::TweenMove(*body, end, ShootingBehaviour::kBulletSpeed)
            .SetSpeedBased()
            .SetEase(engine::Ease::Linear)
            .OnComplete(std::move(done));
    } else {
        engine::TweenMove(bullet.transform(), end, ShootingBehaviour::kBulletSpeed)
            .SetSpeedBased()
            .SetEase(engine::Ease::Linear)
            .OnComplete(std::move(done));
    }
}

} // namespace

void ShootingBehaviour::Awake() {
    KXBehaviour::Awake();
    _canShoot = true;
}

void ShootingBehaviour::AnimateAttack() {
    if (!animator)
        return;
    animator->SetFloat("AttackAnim", 2.f);
    animator->SetTrigger("Attack");
}

// A missing shotSpot gives null without a message; a failed spawn is logged.
engine::GameObject* ShootingBehaviour::NewBullet() {
    if (!shotSpot)
        return nullptr;
    engine::GameObject* go = Spawn(Bullet::kTemplate, shotSpot->position());
    if (!go)
        engine::Log::Error("[Guard] \"" + gameObject().name() + "\": no \"Bullet\" template", this);
    return go;
}

void ShootingBehaviour::Attack() {
    // Bound at call time: firing takes racers out of the queue.
    const std::vector<engine::Ref<AIController>> queued = enemiesToShoot;
    for (size_t j = 0; j < queued.size(); ++j) {
        engine::Ref<AIController> racer = queued[j];
        // The first shot goes out inside this call; with three racers the others follow after 0.2
        // and 0.4 s.
        if (j == 0)
            FireAt(racer);
        else
            InvokeCallback(static_cast<float>(j) * kShotInterval, [this, racer] { FireAt(racer); });
    }
}

void ShootingBehaviour::FireAt(engine::Ref<AIController> racer) {
    // A fired racer leaves the queue; a shot whose racer was fired at meanwhile is dropped.
    const size_t before = enemiesToShoot.size();
    std::erase_if(enemiesToShoot, [&racer](const engine::Ref<AIController>& r) { return !r || r == racer; });
    // If a second Attack fires at a racer whose delayed shot is still pending, that shot later
    // finds the size unchanged and stops here.
    if (enemiesToShoot.size() == before)
        return;
    // Comes after the erase, so a racer already dead leaves the queue without costing a bullet.
    if (!racer || (racer->_unit && !racer->_unit->isAlive()))
        return;
    AnimateAttack();
    engine::GameObject* bullet = NewBullet();
    if (!bullet)
        return;
    engine::Log::Info("[Guard] \"" + gameObject().name() + "\" shoots \"" + racer->gameObject().name() + "\"",
                      this);
    engine::Ref<engine::GameObject> bulletRef(bullet);
    engine::Ref<ShootingBehaviour> self(this);
    Fly(*bullet, racer->transform().position(), [self, racer, bulletRef] {
        // Tested again because the racer may have died during the flight; one without a unit
        // counts as alive.
        if (racer && (!racer->_unit || racer->_unit->isAlive())) {
            engine::Log::Info("[Guard] \"" + racer->gameObject().name() + "\" is shot dead");
            racer->SetDeath(bulletRef.Get(), self ? &self->transform() : nullptr,
                            bulletRef ? std::optional(bulletRef->transform().position()) : std::nullopt);
        }
        if (bulletRef)
            engine::Destroy(bulletRef.Get());
    });
    ShootVisual();
}

void ShootingBehaviour::ShootPlayer() {
    Character* character = PLAYER ? PLAYER->character.Get() : nullptr;
    if (!character)
        return;
    AnimateAttack();
    // Set before the bullet flies; Die and the rest of the death wait for KillPlayer.
    character->SetIsAlive(false);
    engine::Log::Info("[Guard] \"" + gameObject().name() + "\" shoots the player", this);
    engine::GameObject* bullet = NewBullet();
    if (!bullet) {
        // With no bullet there is no arrival to wait for, so the death runs now and the ragdoll
        // gets a null bullet.
        KillPlayer(nullptr);
        return;
    }
    engine::Ref<engine::GameObject> bulletRef(bullet);
    engine::Ref<ShootingBehaviour> self(this);
    Fly(*bullet, character->transform().position(), [self, bulletRef] {
        if (self)
            self->KillPlayer(bulletRef ? &bulletRef->transform() : nullptr);
        if (bulletRef)
            engine::Destroy(bulletRef.Get());
    });
    ShootVisual();
}

void ShootingBehaviour::KillPlayer(engine::Transform* bullet) {
    Character* character = PLAYER ? PLAYER->character.Get() : nullptr;
    if (!character)
        return;
    character->Die();
    character->SetEnabled(false);
    engine::Log::Info("[Guard] the player is shot dead", this);
    RagdollBehaviour* ragdoll = PLAYER->GetComponentInChildren<RagdollBehaviour>(true);
    if (ragdoll)
        ragdoll->EnableRagdoll(true, bullet, true, 1.f, 1.f);
    Corevane::KXManager* kx = Corevane::KXManager::instance.Get();
    // The sound needs each link of this chain; a missing one skips it and the death goes on.
    if (kx && kx->soundManager && soundConfig && soundConfig->hit.clip && RichSoundSample()) {
        const auto& hit = soundConfig->hit;
        kx->soundManager->PlayEffect(hit.clip->name(), hit.volume,
                                     engine::Random::Range(hit.pitchMin, hit.pitchMax), std::string(), 0.03f);
    }
    if (GAME)
        GAME->SetState(Game::States::WillLose);
    InvokeCallback(0.75f, [] {
        if (CAM)
            CAM->Wasted();
    });
    // Looked up last: the ragdoll, the sound and the state change are already handled, so a
    // missing bone costs just the camera follow.
    engine::GameObject* hips =
        ragdoll ? KxGameObjectExtensions::GetChildGameObjectByNameRec(ragdoll->gameObject(), "mixamorig:Hips")
                : nullptr;
    if (!hips) {
        engine::Log::Error("[Guard] the player's ragdoll has no \"mixamorig:Hips\" bone to follow", this);
        return;
    }
    if (CAM)
        CAM->Follow(&hips->transform());
}

void ShootingBehaviour::Update() {
    if (!GAME || GAME->state() != Game::States::Playing || !_canShoot || !isAutoShoot)
        return;
    // Lowered before the wind-up, so the frames of the 0.05 s delay can't queue further shots.
    _canShoot = false;
    AnimateAttack();
    InvokeCallback(0.05f, [this] { Shoot(); });
}

void ShootingBehaviour::Shoot() {
    const float s = engine::Random::Range(-offset, offset);
    engine::GameObject* go = NewBullet();
    if (!go)
        return;
    // shotSpot is set here, since NewBullet returns null without it. With the muzzle 2 units ahead
    // of baseSpot along z and s = 1, the direction is (1, 0, 2), about 27 degrees off; a longer
    // gap between the points narrows the spread.
    engine::Vector3 d = (shotSpot->position() + engine::Vector3(s, 0.f, 0.f)) -
                        (baseSpot ? baseSpot->position() : transform().position());
    // Points that coincide give a zero direction instead of a division by almost zero.
    d = d.Magnitude() > 0.00001f ? d.Normalized() : engine::Vector3::Zero();
    if (Bullet* bullet = go->GetComponent<Bullet>())
        bullet->Shoot(d, 1.f);
    ShootVisual();
}

void ShootingBehaviour::ShootVisual() {
    if (shotSpot)
        Spawn(kShootEffect, shotSpot->position());
    if (shells)
        shells->Play();
    // Targeted shots pass here too, so they also hold automatic fire back.
    _canShoot = false;
    if (isAutoShoot)
        InvokeCallback(shootingTiming, [this] { _canShoot = true; });
}

void ShootingBehaviour::Register(engine::TypeRegistry& r) {
    using S = ShootingBehaviour;
    r.Component<S>("ShootingBehaviour")
        .Field("shootingTiming", &S::shootingTiming)
        .Field("offset", &S::offset)
        .Field("shotSpot", &S::shotSpot)
        .Field("baseSpot", &S::baseSpot)
        .Field("shells", &S::shells)
        .Field("animator", &S::animator)
        .Field("isAutoShoot", &S::isAutoShoot)
        .Field("soundConfig", &S::soundConfig);
}

} // namespace Karvex
