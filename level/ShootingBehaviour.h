#pragma once

#include "game/KXBehaviour.h"

#include <memory>
#include <vector>

namespace engine {
class Animator;
class ParticleSystem;
class Transform;
} // namespace engine

namespace Karvex {

class AIController;
class SoundConfigSO;

// A guard of the red-light map: targeted bullets at the racers queued for it and at the player,
// and optional automatic fire into its field.
//
// Rules:
// - Attack fires shot j at the j-th queued racer j x 0.2 s later; the bullet flies to the racer's
//   x/z at its own height at 75 u/s and kills it on arrival. Each shot holds a handle to its
//   racer: a racer gone or already dead by then is not killed again, and a fired racer leaves
//   the queue, so a later Attack never shoots it twice.
// - ShootPlayer marks the player dead at once; its bullet's arrival runs KillPlayer.
// - Bullets live under the game's trash; their tweens die with them, so a bullet of a rebuilt
//   level never completes.
// - Automatic fire (isAutoShoot) only while Playing: every 0.05 s + shootingTiming.
class ShootingBehaviour : public KXBehaviour {
public:
    // Bullet speed of targeted shots, units per second.
    static constexpr float kBulletSpeed = 75.f;
    // Seconds between two targeted shots of one Attack.
    static constexpr float kShotInterval = 0.2f;

    // Pause between two automatic shots after the 0.05 s wind-up.
    float shootingTiming = 0.5f;
    // Half-width of the sideways (world x) spread of automatic shots.
    float offset = 1.f;
    // The muzzle, and the point behind it that gives the automatic fire's direction.
    engine::Ref<engine::Transform> shotSpot;
    engine::Ref<engine::Transform> baseSpot;
    // Ejected shells, played at every shot.
    engine::Ref<engine::ParticleSystem> shells;
    // The guard's animator (float "AttackAnim", trigger "Attack").
    engine::Ref<engine::Animator> animator;
    // Racers queued for this guard.
    std::vector<engine::Ref<AIController>> enemiesToShoot;
    // Automatic fire on or off.
    bool isAutoShoot = true;
    // Its `hit` entry plays when the player is killed.
    std::shared_ptr<SoundConfigSO> soundConfig;

    // Fires at every racer queued now.
    void Attack();
    // Fires at the player.
    void ShootPlayer();
    // One automatic, physical shot.
    void Shoot();
    // Muzzle flash, shells and the automatic fire's cool-down.
    void ShootVisual();
    // The player's death by `bullet`.
    void KillPlayer(engine::Transform* bullet);
    bool GetCanShoot() const { return _canShoot; }

    void Awake() override;
    void Update() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    void FireAt(engine::Ref<AIController> racer);
    void AnimateAttack();
    engine::GameObject* NewBullet();
    bool _canShoot = false;
};

} // namespace Karvex
