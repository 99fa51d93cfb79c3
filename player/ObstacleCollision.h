#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/KXBehaviour.h"

#include <memory>

namespace engine {
class Collider;
class Collision;
class Transform;
} // namespace engine

namespace Karvex {

class Bot;
class Character;
class RagdollBehaviour;
class Unit;
struct SoundConfigSO;

// Turns tagged contacts into a unit's outcomes: a fall respawn, protection by helmet, giant or
// car, the revive offer, death with ragdoll and death look, an arrest on a cop map, the finish.
// On the player's character and on every police and crowd bot.
//
// Rules:
// - Contact callbacks reach this component on the collider's object and, for a collider of a
//   child without its own body, on the body's object; only while it is active and enabled. Pairs
//   are dispatched after the physics step, so two hazards touched in one step arrive one after
//   the other before the collider disabled by a death takes effect (engine/physics/PhysicsWorld.h):
//   CheckBeforeKill and KillPlayer return at once for a unit no longer alive, and KillPlayer
//   clears canDie first.
// - A kinematic body against a static or kinematic one reports nothing; a trigger reports when
//   one side has a body. Hazards that must hit kinematic bots are triggers or have a dynamic side.
// - Slow motions and the revive's pause are time-scale requests (engine/core/Time.h): a hit's
//   request replaces the one before, and a delayed release belongs to the request that scheduled
//   it, so a later slow motion is never cut short. The revive offer holds its own request of 0.
// - Delays are routines (KXBehaviour::InvokeCallback): they stop with the object. A contact kept
//   for a later callback is a handle and may read as missing.
// - A pit on a map without respawn points is a death by that pit (logged as a warning).
class ObstacleCollision : public KXBehaviour {
public:
    // Height and seconds of the finish jump.
    static constexpr float FINISH_JUMP_HEIGHT = 1.f;
    static constexpr float FINISH_JUMP_DURATION = 0.75f;
    // Slow motions of protected hits: scale and seconds of game time.
    static constexpr float HELMET_TIME_SCALE = 0.5f;
    static constexpr float HELMET_SLOW_DURATION = 0.35f;
    static constexpr float SURVIVE_TIME_SCALE = 0.65f;
    static constexpr float SURVIVE_SLOW_DURATION = 0.25f;
    // Seconds of immunity after a broken helmet or a revive.
    static constexpr float IMMUNE_DURATION = 2.f;
    // Seconds from a death to the death look.
    static constexpr float WASTED_DELAY = 0.75f;

    // Death and police sounds.
    std::shared_ptr<SoundConfigSO> soundConfig;
    // False during protection windows and while the revive offer is open.
    bool canDie = true;

    // For the player's character (from Character::Reset): unit enabled, avatar shown, ragdoll
    // hidden, canDie, not climbing, and inactive on cop maps.
    void Reset();
    // The protection and revive decision of a hazard contact.
    void CheckBeforeKill(engine::Transform* collTransform, bool isZapTower);
    // Kills the unit (any unit, despite the name).
    void KillPlayer(engine::Transform* collision, bool applyForce, bool isZapTower);
    // The finish jump to `endSpot`.
    void Finish(const engine::Vector3& endSpot);
    // KillPlayer with force.
    void TrueKill(engine::Transform* collision);
    // Set by the climb behaviour: hazards are ignored while climbing.
    void Climbing(bool climbing) { _isClimbing = climbing; }
    // The point of `source` (or its parents' first collider) nearest to this unit.
    engine::Vector3 GetImpactPoint(engine::Transform* source) const;
    // Kills the police bot `cop` and throws its ragdoll away from this unit.
    void KillCop(Bot* cop);

    // Contacts other than falls are handled.
    bool isActive() const { return _isActive; }
    bool isClimbing() const { return _isClimbing; }
    // The owner of the revive offer's pause (the slow motions are held by this component).
    const void* reviveTimeScaleOwner() const { return &_reviveOwner; }

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnDestroy() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    bool IsPlayerCharacter() const;
    bool IsCopMap() const;
    void Respawn(engine::Collider& pit);
    void SlowMotion(float scale, float duration);
    void OfferRevive(engine::Transform* contact, bool isZapTower);
    void AnswerRevive(bool revived);
    void RestoreCanDieAfter(float delay);
    void PlaySound(bool zap) const;
    void StopBot();
    void SpawnBreakEffect(const engine::Vector3& at) const;

    engine::Ref<Unit> _unit;
    engine::Ref<Character> _character;
    engine::Ref<RagdollBehaviour> _ragdollBehviour;
    bool _isActive = true;
    bool _isClimbing = false;
    int _slowMotionRequest = 0;
    int _canDieGeneration = 0;
    char _reviveOwner = 0;
    bool _reviveOpen = false;
    engine::Ref<engine::Transform> _reviveContact;
    bool _reviveZap = false;
};

} // namespace Karvex
