/*
 * Launches a bullet, turns it along its velocity and takes it out of play. Awake caches the rigid
 * body that the other methods use, so Shoot pushes only once Awake has run. The bullet ends in one
 * of two ways: the timer set by Shoot shrinks it through Deactivate, or a hard enough collision
 * switches it off at once. Neither path destroys the object.
 */
#include "level/Bullet.h"

#include "engine/assets/Prefab.h"
#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/Game.h"
#include "game/ResourcesManager.h"
#include "player/DisposableAudio.h"
#include "player/SoundConfigSO.h"
#include "sdk/core/KXManager.h"
#include "sdk/sound/SoundManager.h"

namespace Karvex {

using engine::Vector3;

void Bullet::Awake() {
    KXBehaviour::Awake();
    _rigidbody = GetComponent<engine::Rigidbody>();
}

void Bullet::Start() {
    Corevane::KXManager* kx = Corevane::KXManager::instance.Get();
    const bool effects = kx && kx->soundManager && kx->soundManager->AreEffectsEnabled();
    // An empty list has to stop here, because the draw below would have no valid index.
    if (!effects || !soundConfig || soundConfig->gunshots.empty())
        return;
    const auto& list = soundConfig->gunshots;
    DisposableAudio::PlayNewSound(
        list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))], &transform(),
        disposableAudio, 1.f);
}

void Bullet::Update() {
    if (!_rigidbody)
        return;
    const Vector3 v = _rigidbody->velocity();
    // At 1 u/s or less the last rotation is kept, since a velocity near zero gives no steady
    // heading.
    if (v.Magnitude() <= 1.f)
        return;
    // The blend factor follows the frame time: a 0.02 s frame gives 0.02 x 10 = 0.2 of the
    // remaining turn.
    transform().SetRotation(engine::Quaternion::Slerp(transform().rotation(),
                                                      engine::Quaternion::LookRotation(v),
                                                      engine::Time::DeltaTime() * ROTATION_SPEED));
}

void Bullet::Shoot(const Vector3& direction, float mult) {
    // The direction is not normalised, so its length scales the push too: a unit direction with
    // mult 0.5 gives an impulse of 40, which the body's mass then divides.
    if (_rigidbody)
        _rigidbody->AddForce(direction * FORCE * mult, engine::ForceMode::Impulse);
    if (direction.Magnitude() > 0.00001f)
        transform().SetRotation(engine::Quaternion::LookRotation(direction));
    InvokeCallback(2.f, [this] { Deactivate(0.5f); });
}

void Bullet::Deactivate(float timing) {
    engine::TweenScale(transform(), 0.f, timing).SetEase(engine::Ease::Linear).OnComplete([this] {
        // Switching off waits for the end of the tween, so the bullet stays active while it
        // shrinks.
        gameObject().SetActive(false);
        if (GAME && GAME->trash())
            transform().SetParent(GAME->trash(), true);
    });
}

void Bullet::Destroy() {
    Deactivate(0.5f);
}

void Bullet::OnCollisionEnter(const engine::Collision& collision) {
    // The constraints are lifted before the speed test, so even a soft touch frees the body to
    // tumble.
    if (_rigidbody)
        _rigidbody->SetConstraints(engine::RigidbodyConstraints::None);
    if (collision.relativeVelocity().Magnitude() <= 2.f)
        return;
    // A missing effect skips only the visual; the bullet is still switched off below.
    const auto effect = RESOURCESMANAGER ? RESOURCESMANAGER->GetPrefab(kHitEffect) : nullptr;
    if (effect && effect->root())
        engine::Instantiate(*effect->root(), transform().position(), engine::Quaternion::Identity(),
                            GAME ? GAME->trash() : nullptr);
    gameObject().SetActive(false);
}

void Bullet::Register(engine::TypeRegistry& r) {
    r.Component<Bullet>("Bullet")
        .Field("soundConfig", &Bullet::soundConfig)
        .Field("disposableAudio", &Bullet::disposableAudio);
}

} // namespace Karvex
