/*
 * Decides what happens to a unit that touches a hazard, a pit or the finish line. Contacts enter
 * through OnTriggerEnter and OnCollisionEnter, and CheckBeforeKill then spends a helmet, lets a
 * giant or a driver survive, offers a revive or passes on to KillPlayer. canDie holds off further
 * hits, _isActive switches most contacts off, and two counters void delayed callbacks left from an
 * earlier hit. The time scale is requested under two keys, one for slow motion and one for the
 * revive pause. Finish stops whatever still moves the unit and hands it to a jump tween.
 */
#include "player/ObstacleCollision.h"

#include "ai/Bot.h"
#include "ai/IAPlayer.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyTweens.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/Game.h"
#include "game/KillCounter.h"
#include "game/KxGameObjectExtensions.h"
#include "game/Map.h"
#include "game/MenuGame.h"
#include "game/ResourcesManager.h"
#include "game/RichSoundSample.h"
#include "game/UIRescue.h"
#include "game/Unit.h"
#include "level/FinishPositionUtility.h"
#include "player/Cam.h"
#include "player/Character.h"
#include "player/OcclusionReveal.h"
#include "player/Player.h"
#include "player/RagdollBehaviour.h"
#include "player/SoundConfigSO.h"
#include "sdk/core/KXManager.h"
#include "sdk/sound/SoundManager.h"
#include "tournament/manager/TournamentManager.h"

#include <cstdio>
#include <string>

namespace Karvex {

using engine::Vector3;

namespace {

TournamentManager* Tournament() {
    return TournamentManager::Instance.Get();
}

bool TournamentActive() {
    return Tournament() && Tournament()->IsActive();
}

// Null while the game, its menu or the counter is absent; callers then skip the counting.
KillCounter* Counter() {
    Game* game = KXBehaviour::GAME.Get();
    return game && game->menuGame ? game->menuGame->killCounter.Get() : nullptr;
}

// The tags that leave the unit a chance through CheckBeforeKill. ObstacleTrueKill has its own
// branch in OnTriggerEnter.
bool IsHazardTag(const engine::GameObject& go) {
    return go.CompareTag("Obstacle") || go.CompareTag("ZapTower");
}

} // namespace

void ObstacleCollision::Awake() {
    KXBehaviour::Awake();
    _unit = GetComponent<Unit>();
    _character = GetComponent<Character>();
    _ragdollBehviour = GetComponent<RagdollBehaviour>();
    canDie = true;
    _isActive = true;
}

void ObstacleCollision::OnDestroy() {
    // Both requests are withdrawn, as a unit destroyed in slow motion or during an open revive
    // offer would otherwise leave its time scale behind.
    engine::Time::ReleaseTimeScale(this);
    engine::Time::ReleaseTimeScale(&_reviveOwner);
    KXBehaviour::OnDestroy();
}

bool ObstacleCollision::IsPlayerCharacter() const {
    // Having a Character is not enough: it must be the very one the Player holds. False while
    // either is missing.
    return _character && PLAYER && PLAYER->character.Get() == _character.Get();
}

bool ObstacleCollision::IsCopMap() const {
    return GAME && GAME->map() && GAME->map()->IsCop();
}

void ObstacleCollision::Reset() {
    // Undoes what KillPlayer switched off, so the same object can be used for another run.
    if (_unit)
        _unit->SetEnabled(true);
    if (transform().childCount() > 0)
        transform().GetChild(0)->gameObject().SetActive(true);
    if (_ragdollBehviour)
        _ragdollBehviour->Reset();
    canDie = true;
    // Voids a RestoreCanDieAfter timer still pending from the old run, which could otherwise end a
    // protection of the new run too early.
    ++_canDieGeneration;
    _isClimbing = false;
    // On a cop map the player's own character ignores hazards and the finish line. Pits still work
    // for it, since their test asks only canDie.
    _isActive = !(IsCopMap() && IsPlayerCharacter());
    // A new level never starts in an old hit's slow motion.
    ++_slowMotionRequest;
    engine::Time::ReleaseTimeScale(this);
}

// ---- contacts

void ObstacleCollision::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& go = other.gameObject();
    // Tested apart from the chain below and without _isActive or _isClimbing, so a pit also
    // catches a climbing unit.
    if (go.CompareTag("ObstacleFall") && canDie)
        Respawn(other);
    // Only the first matching row of the rest.
    if (IsHazardTag(go)) {
        if (_isActive && canDie && !_isClimbing)
            CheckBeforeKill(&other.transform(), go.CompareTag("ZapTower"));
    } else if (go.CompareTag("ObstacleTrueKill")) {
        // No CheckBeforeKill here: the helmet, the giant and car bonuses and the revive offer are
        // all passed over.
        if (_isActive && canDie && !_isClimbing)
            KillPlayer(&other.transform(), true, false);
    } else if (go.CompareTag("FinishLine")) {
        // canDie is not asked, so a unit still protected after a hit can finish.
        if (_isActive)
            Finish(FinishPositionUtility::GetFinishSpot(&other, &transform()));
    }
}

void ObstacleCollision::OnCollisionEnter(const engine::Collision& collision) {
    // The touched collider's own object carries a weapon's tag; the body's object (Collision's
    // gameObject, engine/physics/Collision.h) is the police officer.
    engine::GameObject* touched =
        collision.collider() ? &collision.collider()->gameObject() : collision.gameObject();
    engine::GameObject* body = collision.gameObject();
    if (!touched || !_isActive || !canDie)
        return;
    if (IsHazardTag(*touched)) {
        if (!_isClimbing)
            CheckBeforeKill(&touched->transform(), touched->CompareTag("ZapTower"));
        // Leaves even when climbing made the hazard harmless, so a hazard contact never goes on to
        // the officer test.
        return;
    }
    // Either object may carry the tag. The touched one is asked first, and body can be null, hence
    // its own test.
    engine::GameObject* cop = touched->CompareTag("Cop")        ? touched
                              : body && body->CompareTag("Cop") ? body
                                                                : nullptr;
    // An officer's touch counts here only while the player's character has one of the three
    // bonuses. CheckBeforeKill therefore does not reach its revive offer from this call.
    if (cop && IsPlayerCharacter() &&
        (_character->helmetBonus() || _character->giantBonus() || _character->isDriving()))
        CheckBeforeKill(&cop->transform(), false);
}

void ObstacleCollision::Respawn(engine::Collider& pit) {
    const Vector3 from = transform().position();
    engine::Transform* point = GAME && GAME->map() ? GAME->map()->GetClosestRespawnPoint(from) : nullptr;
    // With nowhere to put the unit, the fall becomes a death without ragdoll force.
    if (!point) {
        engine::Log::Warning("[ObstacleCollision] no respawn point on the map; the fall into '" +
                                 pit.gameObject().name() + "' kills '" + gameObject().name() + "'",
                             this);
        KillPlayer(&pit.transform(), false, false);
        return;
    }
    const Vector3 to = point->position();
    // The body keeps a pose of its own, so it is moved along with the transform. Clearing the
    // velocity stops the fall speed from carrying on at the respawn point, and SyncTransforms
    // passes the move to physics straight away.
    if (auto* rb = GetComponent<engine::Rigidbody>()) {
        rb->SetPosition(to);
        rb->SetVelocity(Vector3::Zero());
    }
    transform().SetPosition(to);
    engine::Physics::SyncTransforms();
}

// ---- protection and revive

void ObstacleCollision::CheckBeforeKill(engine::Transform* collTransform, bool isZapTower) {
    // The order of the tests is the rule. A unit without a Character dies at once; a helmet is
    // spent before a giant or car bonus is looked at; a character with none of the three gets the
    // revive offer; the rest survive.
    if (!_unit || !_unit->isAlive())
        return;
    if (!_character) {
        KillPlayer(collTransform, false, isZapTower);
        return;
    }
    // Searched in the parents because the contact may be a weapon or another part of the officer.
    // Null for a plain obstacle, which KillCop accepts.
    Bot* cop = collTransform ? collTransform->GetComponentInParent<Bot>() : nullptr;
    if (_character->helmetBonus()) {
        // In an active tournament the helmet still absorbs the hit, but the officer stays on his
        // feet.
        if (!TournamentActive())
            KillCop(cop);
        _character->ArmorBreak();
        SpawnBreakEffect(transform().position());
        // Further contacts from the same crash must not count as new hits, so the unit cannot die
        // until the timer below has run.
        canDie = false;
        SlowMotion(HELMET_TIME_SCALE, HELMET_SLOW_DURATION);
        RestoreCanDieAfter(IMMUNE_DURATION);
        return;
    }
    if (!_character->giantBonus() && !_character->isDriving()) {
        OfferRevive(collTransform, isZapTower);
        return;
    }
    // Only a giant or a driver without a helmet gets here.
    KillCop(cop);
    engine::Log::Info("Why you not die", this);
    SlowMotion(SURVIVE_TIME_SCALE, SURVIVE_SLOW_DURATION);
    SpawnBreakEffect(collTransform ? collTransform->position() : transform().position());
    _character->DestroyCar();
}

void ObstacleCollision::SlowMotion(float scale, float duration) {
    // The newest request owns the slow motion. If a second call comes while the first still runs,
    // the first callback finds the counter at 2 instead of 1 and does nothing, and the second one
    // releases the scale. Without the number the first timer would cut the second effect short.
    const int request = ++_slowMotionRequest;
    engine::Time::RequestTimeScale(this, scale);
    InvokeCallback(duration, [this, request] {
        if (request == _slowMotionRequest)
            engine::Time::ReleaseTimeScale(this);
    });
}

void ObstacleCollision::RestoreCanDieAfter(float delay) {
    // The generation is only read here; KillPlayer and Reset raise it. A timer started before a
    // death or a reset therefore finds a different number and leaves canDie alone.
    const int generation = _canDieGeneration;
    InvokeCallback(delay, [this, generation] {
        if (generation == _canDieGeneration)
            canDie = true;
    });
}

void ObstacleCollision::OfferRevive(engine::Transform* contact, bool isZapTower) {
    // The pause has its own key, so a slow-motion callback releasing `this` cannot lift it.
    engine::Time::RequestTimeScale(&_reviveOwner, 0.f);
    canDie = false;
    _reviveOpen = true;
    // The contact and its kind are stored because the death, if it comes, is carried out later by
    // AnswerRevive.
    _reviveContact = contact;
    _reviveZap = isZapTower;
    UIRescue* rescue = GAME && GAME->menuGame ? GAME->menuGame->uIRescue.Get() : nullptr;
    if (!rescue) {
        engine::Log::Error("[ObstacleCollision] UIRescue is missing from the in-game menu; the hit kills",
                           this);
        // Without a panel no answer could ever come and the pause would stay. Declining at once
        // lifts it and lets the hit kill.
        AnswerRevive(false);
        return;
    }
    // The panel may answer after this component is gone, so the callback holds a Ref and tests it
    // instead of capturing `this`.
    engine::Ref<ObstacleCollision> self(this);
    rescue->Display([self](bool revived) {
        if (self)
            self->AnswerRevive(revived);
    });
}

void ObstacleCollision::AnswerRevive(bool revived) {
    // Only the first answer counts; a second one could kill a unit that has just been revived.
    if (!_reviveOpen)
        return;
    _reviveOpen = false;
    engine::Time::ReleaseTimeScale(&_reviveOwner);
    if (revived) {
        if (Tournament())
            Tournament()->CancelPlayerRioterArrest();
        // canDie has been false since OfferRevive and stays so until this timer ends, which gives
        // the unit time to leave the hazard it may still be touching.
        RestoreCanDieAfter(IMMUNE_DURATION);
        return;
    }
    canDie = true;
    // The contact may have vanished while the panel was open; KillPlayer accepts null.
    KillPlayer(_reviveContact.Get(), true, _reviveZap);
}

void ObstacleCollision::KillCop(Bot* cop) {
    // Null is ordinary input: CheckBeforeKill passes on whatever its search for a Bot returned.
    if (!cop)
        return;
    cop->Die();
    cop->SetEnabled(false);
    cop->EnableRagdoll(&transform());
    Corevane::KXManager* kx = kxManager();
    if (kx && RichSoundSample() && kx->soundManager && soundConfig && soundConfig->policeDeath.clip) {
        const auto& s = soundConfig->policeDeath;
        kx->soundManager->PlayEffect(s.clip->name(), s.volume, engine::Random::Range(s.pitchMin, s.pitchMax),
                                     "", 0.03f);
    }
    // The feedback goes to the Player's character, or to this unit's own when there is no Player.
    Character* player = PLAYER ? PLAYER->character.Get() : _character.Get();
    if (player)
        player->Vibrate(cop->type == Unit::UnitTypes::Cop);
}

void ObstacleCollision::SpawnBreakEffect(const Vector3& at) const {
    // Purely cosmetic, so a missing manager, prefab or root skips it silently. The effect is never
    // parented to the unit and so stays where the hit happened.
    if (!RESOURCESMANAGER || !GAME)
        return;
    std::shared_ptr<engine::Prefab> prefab = RESOURCESMANAGER->GetPrefab(ResourcesManager::BREAK_EFFECT);
    if (!prefab || !prefab->root())
        return;
    engine::GameObject* fx =
        engine::Instantiate(*prefab->root(), at, engine::Quaternion::Euler(90.f, 0.f, 0.f));
    if (fx && GAME->trash())
        fx->transform().SetParent(GAME->trash(), true);
}

// ---- death

void ObstacleCollision::PlaySound(bool zap) const {
    Corevane::KXManager* kx = kxManager();
    if (!kx || !kx->soundManager || !soundConfig)
        return;
    // Outside the rich sample a zap sounds like any other hit.
    const SoundConfigSO::SoundInfo& s =
        zap && RichSoundSample() ? soundConfig->electrified : soundConfig->hit;
    if (s.clip)
        kx->soundManager->PlayEffect(s.clip->name(), s.volume, engine::Random::Range(s.pitchMin, s.pitchMax),
                                     "", 0.03f);
}

void ObstacleCollision::KillPlayer(engine::Transform* collision, bool applyForce, bool isZapTower) {
    if (!_unit || !_unit->isAlive())
        return;
    // Cleared before anything else runs, so another contact arriving during this death is turned
    // away. Raising the generation stops a running immunity timer from setting canDie again on a
    // dead unit.
    canDie = false;
    ++_canDieGeneration;
    Unit* killer = collision ? collision->GetComponentInParent<Unit>() : nullptr;
    // An arrest needs a cop map, a civilian victim other than the player and a killer of type Cop.
    // It skips the ragdoll below and is offered to the kill counter at the end instead.
    const bool isArrest = IsCopMap() && !IsPlayerCharacter() && _unit->type == Unit::UnitTypes::Civilian &&
                          killer && killer->type == Unit::UnitTypes::Cop;
    if (isArrest && Tournament())
        Tournament()->RecordPoliceBotArrest(killer, _unit.Get());

    _unit->Die();
    // Whatever the unit's Die does, the guard above must hold for the rest of this step.
    _unit->SetIsAlive(false);
    _unit->SetEnabled(false);
    if (!isArrest && _ragdollBehviour)
        _ragdollBehviour->EnableRagdoll(true, collision, applyForce, 1.f, 1.f);

    if (IsPlayerCharacter()) {
        // The headless run's log shows where and when the run ended.
        const Vector3 p = transform().position();
        char line[200];
        std::snprintf(
            line, sizeof line, "[ObstacleCollision] '%s' killed by '%s' at (%.2f, %.2f, %.2f), frame %d",
            gameObject().name().c_str(), collision ? collision->gameObject().name().c_str() : "nothing",
            static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z),
            engine::Time::FrameCount());
        engine::Log::Info(line, this);
        PlaySound(isZapTower);
        if (GAME)
            GAME->SetState(Game::States::WillLose);
        InvokeCallback(WASTED_DELAY, [] {
            // Tested when the delay is over, as the camera may be gone by then.
            if (CAM)
                CAM->Wasted();
        });
        if (CAM) {
            // Prefers the ragdoll's hips and falls back to the unit's own transform when there is
            // no ragdoll or no hips.
            engine::Transform* hips = _ragdollBehviour ? _ragdollBehviour->hips() : nullptr;
            CAM->Follow(hips ? hips : &transform());
        }
    } else if (!isArrest && IsCopMap() && collision &&
               collision->gameObject().layer() == engine::LayerMask::NameToLayer("Player")) {
        // On a cop map, a unit killed by something on the Player layer gives the player a hit
        // sound and a vibration.
        PlaySound(false);
        if (PLAYER && PLAYER->character)
            PLAYER->character->Vibrate(false);
    }

    // The agent goes off together with the brain, since it could otherwise keep steering the
    // fallen unit.
    if (auto* brain = GetComponent<IAPlayer>()) {
        brain->SetEnabled(false);
        if (auto* agent = GetComponent<engine::NavMeshAgent>())
            agent->SetEnabled(false);
    }

    KillCounter* counter = Counter();
    if (!isArrest) {
        if (counter)
            counter->RegisterNonArrestDeath();
        return;
    }
    // A refused arrest falls back to the plain ragdoll death; an accepted one belongs to the
    // arrest feedback.
    if ((!counter || !counter->RegisterArrest(_unit.Get(), collision, GetImpactPoint(collision))) &&
        _ragdollBehviour)
        _ragdollBehviour->EnableRagdoll(true, collision, applyForce, 1.f, 1.f);
}

void ObstacleCollision::TrueKill(engine::Transform* collision) {
    // Same death as an ObstacleTrueKill contact, except that canDie, _isActive and climbing are
    // not asked. KillPlayer still ignores a unit that is already dead.
    KillPlayer(collision, true, false);
}

Vector3 ObstacleCollision::GetImpactPoint(engine::Transform* source) const {
    // Approximates the contact, since only the other side's transform is known here: the nearest
    // point of its collider, else its position, else this unit's own position.
    const Vector3 own = transform().position();
    if (!source)
        return own;
    if (const auto* collider = source->GetComponentInParent<engine::Collider>())
        return collider->ClosestPoint(own);
    return source->position();
}

// ---- finish

void ObstacleCollision::StopBot() {
    auto* brain = GetComponent<IAPlayer>();
    // Finish calls this for every unit; one without an IAPlayer, such as a player's character,
    // leaves here untouched.
    if (!brain)
        return;
    brain->Stop();
    brain->SetEnabled(false);
    if (auto* agent = GetComponent<engine::NavMeshAgent>())
        agent->SetEnabled(false);
    if (auto* bot = GetComponent<Bot>()) {
        bot->RunAnimation(false);
        bot->WinAnimation();
        bot->SetEnabled(false);
    }
    if (_unit) {
        _unit->isDone = true;
        _unit->SetEnabled(false);
    }
    // On a cop map a bot that reaches the finish counts as escaped.
    if (IsCopMap())
        if (KillCounter* counter = Counter())
            counter->Escape();
}

void ObstacleCollision::Finish(const Vector3& endSpot) {
    // Whatever could still move the unit is stopped before the jump starts: the brain and agent,
    // then the rigidbody, then running tweens.
    StopBot();
    if (Tournament())
        Tournament()->CaptureRioterFinish(_unit.Get(), GAME ? GAME->map() : nullptr);
    const bool player = IsPlayerCharacter();
    if (player) {
        if (auto* reveal = GetComponentInChildren<OcclusionReveal>(true))
            reveal->DisableForLevelEnd();
        if (CAM)
            CAM->BeginFinishJumpFollow(&transform());
    }
    if (_character)
        _character->PrepareForFinishJump();

    auto* rb = GetComponent<engine::Rigidbody>();
    if (rb) {
        // The velocities are cleared while the body is still dynamic. Once it is kinematic,
        // gravity and forces no longer act on it and the tween alone sets its path.
        rb->SetVelocity(Vector3::Zero());
        rb->SetAngularVelocity(Vector3::Zero());
        rb->SetPosition(transform().position());
        rb->SetRotation(transform().rotation());
        rb->SetIsKinematic(true);
    }
    if (auto* agent = GetComponent<engine::NavMeshAgent>(); agent && agent->enabled())
        agent->SetEnabled(false);
    // A tween may be bound to the transform or to the body, so both are cleared; one left running
    // would pull against the finish jump.
    engine::Tweens::KillTweensOf(&transform());
    if (rb)
        engine::Tweens::KillTweensOf(rb);
    engine::Physics::SyncTransforms();

    // The callback runs after the jump, when this component is already disabled. It uses its own
    // Refs and a copy of the player flag, so it needs nothing from `this`.
    engine::Ref<Character> character = _character;
    engine::Ref<Unit> unit = _unit;
    auto landed = [character, unit, player] {
        if (character)
            character->CompleteFinishJump();
        else if (unit)
            unit->RunAnimation(false);
        // The win waits for the landing and comes only from the player's unit.
        if (player && GAME)
            GAME->Win();
    };
    // The body jumps through MovePosition; a transform jump would teleport it.
    if (rb)
        engine::TweenJump(*rb, endSpot, FINISH_JUMP_HEIGHT, 1, FINISH_JUMP_DURATION).OnComplete(landed);
    else
        engine::TweenJump(transform(), endSpot, FINISH_JUMP_HEIGHT, 1, FINISH_JUMP_DURATION)
            .OnComplete(landed);
    SetEnabled(false);
}

void ObstacleCollision::Register(engine::TypeRegistry& r) {
    r.Component<ObstacleCollision>("ObstacleCollision").Field("soundConfig", &ObstacleCollision::soundConfig);
}

} // namespace Karvex
