/*
 * Turns a character's movement into sound effects. Character events, subscribed in Start, and
 * animation events, which arrive directly or through the relay set up in Awake, call the handlers.
 * A handler picks an entry from soundConfig and hands it to PlaySound or StopSound, which apply
 * the common gates and choose where the entry plays. Loops are stopped by clip name, so flags such
 * as GliderPlaying and RollersPlaying remember what was started. The rollers loop depends on
 * OnRollers, _moving and _falling together and is decided in SetMoving and SetFalling.
 */
#include "player/MovementSound.h"

#include "engine/animation/AnimationEventRegistry.h"
#include "engine/animation/Animator.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Reflection.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "game/RichSoundSample.h"
#include "player/Character.h"
#include "player/DisposableAudio.h"
#include "sdk/core/KXManager.h"
#include "sdk/sound/SoundManager.h"

namespace Karvex {

namespace {

// Looked up on each call, and null while there is no manager, so callers test the result.
Corevane::SoundManager* Sounds() {
    Corevane::KXManager* kx = Corevane::KXManager::instance.Get();
    return kx ? kx->soundManager.Get() : nullptr;
}

} // namespace

void MovementSound::Awake() {
    KXBehaviour::Awake();
    // Events go to the animator's own object; relay them when the model is a child.
    engine::Animator* animator = GetComponentInChildren<engine::Animator>(true);
    // With the animator on this same object no relay is added, since its events already arrive
    // here and a relay would dispatch each of them twice.
    if (animator && &animator->gameObject() != &gameObject()) {
        _relayedAnimator = animator;
        _relayHandler = animator->onAnimationEvent.Add(this, &MovementSound::RelayAnimationEvent);
    }
}

void MovementSound::Start() {
    Character* c = character.Get();
    if (!c)
        return;
    // Keeps the object really subscribed to, so OnDestroy detaches from that one even if the
    // public character field changes later.
    _subscribed = c;
    // The position in this list is the only link between a handler id and its event. OnDestroy
    // removes by the same index, for example 4 for OnDeath, so the two lists have to change
    // together.
    _handlers = {c->OnJump.Add(this, &MovementSound::JumpSoundEffect),
                 c->OnProtectionBreak.Add(this, &MovementSound::ProtectionBreakSoundEffect),
                 c->OnGroundedUpdate.Add(this, &MovementSound::OnFallUpdate),
                 c->OnRollersBonusUpdate.Add(this, &MovementSound::OnRollersUpdate),
                 c->OnDeath.Add(this, &MovementSound::OnDeath),
                 c->OnBump.Add(this, &MovementSound::OnBumper),
                 c->OnSpeedBoost.Add(this, &MovementSound::OnSpeedBoost),
                 c->OnDriveUpdate.Add(this, &MovementSound::OnDriveUpdate),
                 c->OnSlideUpdate.Add(this, &MovementSound::OnSlideUpdate)};
}

void MovementSound::OnDestroy() {
    KXBehaviour::OnDestroy();
    // _subscribed is set only where _handlers is filled, so the indices below exist whenever this
    // test passes. A component that never had a character skips the block.
    if (Character* c = _subscribed.Get()) {
        c->OnJump.Remove(_handlers[0]);
        c->OnProtectionBreak.Remove(_handlers[1]);
        c->OnGroundedUpdate.Remove(_handlers[2]);
        c->OnRollersBonusUpdate.Remove(_handlers[3]);
        c->OnDeath.Remove(_handlers[4]);
        c->OnBump.Remove(_handlers[5]);
        c->OnSpeedBoost.Remove(_handlers[6]);
        c->OnDriveUpdate.Remove(_handlers[7]);
        c->OnSlideUpdate.Remove(_handlers[8]);
    }
    if (engine::Animator* animator = _relayedAnimator.Get())
        animator->onAnimationEvent.Remove(_relayHandler);
}

void MovementSound::RelayAnimationEvent(const engine::AnimationEvent& event) {
    engine::AnimationEventRegistry::Dispatch(*this, event);
}

// ---- common steps

void MovementSound::PlaySound(const SoundConfigSO::SoundInfo& entry, bool loop, bool playerOnly) {
    Corevane::SoundManager* sounds = Sounds();
    // A missing clip also ends here, which is what makes the clip->name() call below valid.
    if (!RichSoundSample() || !playSounds || !sounds || !sounds->AreEffectsEnabled() ||
        (playerOnly && !character) || !entry.clip)
        return;
    // Only a component without a character is scaled. With aiVolumeMultiplier at 0.5, an entry of
    // volume 0.8 plays at 0.4 on a bot and at 0.8 on the player.
    const float multiplier = character ? 1.f : (soundConfig ? soundConfig->aiVolumeMultiplier : 1.f);
    // Only an instance-limited entry on a component that is not the player's goes on to
    // DisposableAudio below.
    if (isPlayer || !entry.instanceLimited) {
        const float range =
            entry.spatializedMaxDistance == 0.f ? DEFAULT_SPATIALIZED_RANGE : entry.spatializedMaxDistance;
        sounds->PlayEffect(entry.clip->name(), entry.volume * multiplier,
                           engine::Random::Range(entry.pitchMin, entry.pitchMax), &transform(), range, loop,
                           "", 0.03f);
        return;
    }
    DisposableAudio::PlayNewSound(entry, &transform(), disposableAudioPrefab, multiplier);
}

void MovementSound::StopSound(const SoundConfigSO::SoundInfo& entry, bool playerOnly) {
    // The gates match PlaySound's except for the effects setting, which is not asked, so a running
    // loop can still be stopped after effects have been switched off.
    if (!playSounds || (playerOnly && !character) || !RichSoundSample() || !entry.clip)
        return;
    if (Corevane::SoundManager* sounds = Sounds())
        sounds->StopEffect(entry.clip->name());
}

bool MovementSound::IsOnMetal() const {
    // The ray starts 0.2 above the pivot, so a pivot level with the ground or slightly inside it
    // still has the surface below the origin. With a length of 2 it reaches 1.8 below the pivot.
    const engine::Vector3 origin = transform().position() + engine::Vector3::Up() * 0.2f;
    // Only the mask's layers are tested, so false means either other ground or no ground within
    // reach.
    return engine::Physics::Raycast(origin, engine::Vector3::Down(), GROUND_CHECK_DIST, metalLayerMask);
}

void MovementSound::PlayRandom(const std::vector<SoundConfigSO::SoundInfo>& entries) {
    if (entries.empty())
        return;
    // The index is valid only if Range leaves out its upper bound: three entries must give 0, 1 or
    // 2.
    PlaySound(entries[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(entries.size())))], false,
              false);
}

// ---- handlers

void MovementSound::StepSoundEffect() {
    if (!playSounds || !soundConfig)
        return;
    // The ground is tested at each step, so walking onto metal changes the very next footstep.
    PlayRandom(IsOnMetal() ? soundConfig->footstepsMetal : soundConfig->footsteps);
}

void MovementSound::ClimbSoundEffect() {
    if (!playSounds || !soundConfig)
        return;
    PlaySound(soundConfig->climb, false, false);
    // Climbing ends the airborne sounds. The flags spare a stop call for sounds this component did
    // not start.
    if (GliderPlaying) {
        StopSound(soundConfig->gliderContinuous, false);
        GliderPlaying = false;
    }
    if (WindPlaying) {
        StopSound(soundConfig->windJump, false);
        WindPlaying = false;
    }
}

void MovementSound::JumpSoundEffect() {
    if (!playSounds || !soundConfig)
        return;
    if (RichSoundSample()) {
        PlayRandom(soundConfig->jumps);
    } else if (isPlayer) {
        // Calls the manager directly, because PlaySound returns at once when RichSoundSample() is
        // false.
        if (Corevane::SoundManager* sounds = Sounds())
            sounds->PlayEffect("Jumping", 1.f, std::string(), 0.03f);
    }
}

void MovementSound::GliderSoundEffect() {
    if (!playSounds || !soundConfig)
        return;
    PlaySound(soundConfig->gliderStart, false, false);
    // Looped, so it runs until ClimbSoundEffect or a landing in SetFalling stops it; both look at
    // GliderPlaying to know that they have to.
    PlaySound(soundConfig->gliderContinuous, true, false);
    GliderPlaying = true;
    if (WindPlaying) {
        StopSound(soundConfig->windJump, false);
        WindPlaying = false;
    }
}

void MovementSound::LandSoundEffect() {
    if (!playSounds || !soundConfig)
        return;
    if (RichSoundSample()) {
        PlaySound(IsOnMetal() ? soundConfig->landMetal : soundConfig->land, false, false);
    } else if (isPlayer && soundConfig->land.clip) {
        // Bypasses PlaySound for the same reason as the jump fallback, and uses volume 1 in place
        // of the entry's own.
        if (Corevane::SoundManager* sounds = Sounds())
            sounds->PlayEffect(soundConfig->land.clip->name(), 1.f, std::string(), 0.03f);
    }
}

void MovementSound::ProtectionBreakSoundEffect() {
    if (playSounds && soundConfig)
        PlaySound(soundConfig->protectionBreak, false, false);
}

void MovementSound::OnBumper() {
    if (!playSounds || !soundConfig)
        return;
    // A bump is a jump sound plus the pad's own clip. Outside the rich sample the jump part can
    // still be heard through its fallback, while the PlaySound call stays silent.
    JumpSoundEffect();
    PlaySound(soundConfig->bump, false, false);
}

void MovementSound::OnSpeedBoost() {
    if (playSounds && soundConfig)
        PlaySound(soundConfig->speedBoost, false, false);
}

void MovementSound::OnDriveUpdate(bool driving) {
    if (!playSounds || !soundConfig)
        return;
    if (driving)
        PlaySound(soundConfig->carDrive, true, false);
    else
        StopSound(soundConfig->carDrive, false);
}

void MovementSound::OnSlideUpdate(bool sliding) {
    // Repeated reports of one state end here: true, true, false gives one start and one stop.
    if (!playSounds || !soundConfig || sliding == Sliding)
        return;
    if (sliding)
        PlaySound(soundConfig->sliding, true, false);
    else
        StopSound(soundConfig->sliding, false);
    Sliding = sliding;
}

void MovementSound::OnRollersUpdate(bool hasRollers) {
    // Only the change from on to off stops the loop. The manager is called directly, so neither
    // playSounds nor the sample, both checked by StopSound, can hold this stop back.
    if (OnRollers && !hasRollers && soundConfig && soundConfig->rollers.clip)
        if (Corevane::SoundManager* sounds = Sounds())
            sounds->StopEffect(soundConfig->rollers.clip->name());
    OnRollers = hasRollers;
}

void MovementSound::OnFallUpdate(bool grounded) {
    if (soundConfig) {
        // Acts on changes only, by comparing the new report with the _falling left by the previous
        // one.
        if (_falling && grounded) {
            StopSound(soundConfig->windJump, true);
            WindPlaying = false;
        } else if (!_falling && !grounded) {
            PlaySound(soundConfig->windJump, false, true);
            WindPlaying = true;
        }
    }
    // Has to come last: run earlier, it would make _falling equal to !grounded and neither branch
    // above could be taken.
    SetFalling(!grounded);
}

void MovementSound::OnDeath() {
    // Movement is cleared first because SetFalling(false) starts the rollers loop while _moving is
    // still true. The other order could start it for a character that has just died.
    SetMoving(false);
    SetFalling(false);
}

// ---- the rollers loop

void MovementSound::PlayRollers(bool start) {
    if (!soundConfig)
        return;
    if (start) {
        RollersPlaying = true;
        PlaySound(soundConfig->rollers, true, false);
    } else {
        StopSound(soundConfig->rollers, false);
        RollersPlaying = false;
    }
}

// With the rollers bonus on, the loop starts only when moving, grounded and not yet playing; other
// changes ask for a stop. Starting to move in mid-air therefore gives PlayRollers(false), and the
// later landing in SetFalling starts the loop because _moving is true by then.
void MovementSound::SetMoving(bool value) {
    if (value != _moving && OnRollers)
        PlayRollers(value && !RollersPlaying && !_falling);
    _moving = value;
}

void MovementSound::SetFalling(bool value) {
    // The old _falling is needed for this comparison, so the new value is stored only at the end.
    if (value != _falling) {
        if (OnRollers)
            PlayRollers(!value && !RollersPlaying && _moving);
        if (!value && GliderPlaying && soundConfig) {
            StopSound(soundConfig->gliderContinuous, false);
            GliderPlaying = false;
        }
    }
    _falling = value;
}

void MovementSound::Register(engine::TypeRegistry& r) {
    using M = MovementSound;
    r.Component<M>("MovementSound")
        .Field("playSounds", &M::playSounds)
        .Field("isPlayer", &M::isPlayer)
        .Field("soundConfig", &M::soundConfig)
        .Field("character", &M::character)
        .Field("disposableAudioPrefab", &M::disposableAudioPrefab)
        .Field("metalLayerMask", &M::metalLayerMask);
    using engine::AnimationEventRegistry;
    // The strings are the names that animation events carry. A method can be renamed freely, but
    // changing its string cuts off the events that use it.
    AnimationEventRegistry::Register<M>("StepSoundEffect", &M::StepSoundEffect);
    AnimationEventRegistry::Register<M>("ClimbSoundEffect", &M::ClimbSoundEffect);
    AnimationEventRegistry::Register<M>("JumpSoundEffect", &M::JumpSoundEffect);
    AnimationEventRegistry::Register<M>("GliderSoundEffect", &M::GliderSoundEffect);
    AnimationEventRegistry::Register<M>("LandSoundEffect", &M::LandSoundEffect);
    AnimationEventRegistry::Register<M>("OnMovementStart", &M::OnMovementStart);
    AnimationEventRegistry::Register<M>("OnMovementStop", &M::OnMovementStop);
}

} // namespace Karvex
