/*
 * Turns step events of an animation into particle bursts. Waking looks for an animator in the
 * hierarchy and, if it sits on another object, listens to its events and dispatches them to this
 * component, where the registered name StepEffect leads to the method. Destruction removes that
 * listener if the animator still exists.
 */
#include "player/AnimationEffects.h"

#include "engine/animation/AnimationEventRegistry.h"
#include "engine/animation/Animator.h"
#include "engine/assets/Reflection.h"
#include "engine/render/ParticleSystem.h"
#include "game/Game.h"

namespace Karvex {

void AnimationEffects::Awake() {
    KXBehaviour::Awake();
    engine::Animator* animator = GetComponentInChildren<engine::Animator>(true);
    // The search can also return an animator on this very object, and that one is not relayed.
    if (animator && &animator->gameObject() != &gameObject()) {
        _relayedAnimator = animator;
        _relayHandler = animator->onAnimationEvent.Add(this, &AnimationEffects::RelayAnimationEvent);
    }
}

void AnimationEffects::OnDestroy() {
    KXBehaviour::OnDestroy();
    if (engine::Animator* animator = _relayedAnimator.Get())
        animator->onAnimationEvent.Remove(_relayHandler);
}

void AnimationEffects::RelayAnimationEvent(const engine::AnimationEvent& event) {
    engine::AnimationEventRegistry::Dispatch(*this, event);
}

void AnimationEffects::StepEffect(int index) {
    // The index comes from animation data, so both ends are checked before the cast to an unsigned
    // type. An empty list rejects every index.
    if (!emit || (GAME && GAME->videoMode) || index < 0 || index >= static_cast<int>(stepParticle.size()))
        return;
    if (engine::ParticleSystem* ps = stepParticle[static_cast<size_t>(index)].Get())
        ps->Play();
}

void AnimationEffects::Register(engine::TypeRegistry& r) {
    r.Component<AnimationEffects>("AnimationEffects")
        .Field("emit", &AnimationEffects::emit)
        .Field("stepParticle", &AnimationEffects::stepParticle);
    engine::AnimationEventRegistry::Register<AnimationEffects>("StepEffect", &AnimationEffects::StepEffect);
}

} // namespace Karvex
