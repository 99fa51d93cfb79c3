/*
 * Turns the racer's movement states into parameters and triggers on one animator. Awake must find
 * the animator and test it for the slide parameters before a slide call can act, and Start then
 * draws the idle and run variants. Later calls rely on values that stay in the animator between
 * them: a jump sets "Falling", and it holds until the landing call clears it.
 */
#include "ai/AIAnimationHandler.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerParameterType.h"
#include "engine/assets/Reflection.h"
#include "engine/core/Random.h"

namespace Karvex {

using PT = engine::AnimatorControllerParameterType;

void AIAnimationHandler::Awake() {
    KXBehaviour::Awake();
    if (!_animator)
        _animator = GetComponentInChildren<engine::Animator>(true);
    // Tested once and kept, so an animator assigned after Awake leaves the slide calls inactive.
    _hasSlideAnimation = _animator && _animator->HasParameter("Sliding", PT::Bool) &&
                         _animator->HasParameter("SlideBlend", PT::Float);
}

void AIAnimationHandler::Start() {
    if (!_animator)
        return;
    // Drawn once here and not at each change of movement, so a racer keeps its own idle and run
    // style.
    _animator->SetFloat(IDLE_TYPE, engine::Random::Value());
    _animator->SetFloat(RUN_TYPE, engine::Random::Value());
}

void AIAnimationHandler::SetAnimIdle() {
    if (_animator)
        _animator->SetBool(MOVING, false);
}

void AIAnimationHandler::SetAnimRun() {
    if (_animator)
        _animator->SetBool(MOVING, true);
}

void AIAnimationHandler::Pause(bool pause) {
    if (_animator)
        _animator->SetSpeed(pause ? 0.f : 1.f);
}

void AIAnimationHandler::SetAnimJump() {
    if (!_animator)
        return;
    // The integer draw leaves out its upper bound, so the variant is 0, 1 or 2. It is written
    // before the trigger so that the jump starts with it.
    _animator->SetFloat(JUMP_TYPE, static_cast<float>(engine::Random::Range(0, JUMP_TYPE_AMOUT)));
    _animator->SetTrigger(JUMP);
    _animator->SetBool(FALLING, true);
}

void AIAnimationHandler::SetAnimLanding() {
    if (_animator)
        _animator->SetBool(FALLING, false);
}

void AIAnimationHandler::SetAnimSlide(bool shouldSlide, float smoothTime, float deltaTime) {
    if (!_animator || !_hasSlideAnimation)
        return;
    _animator->SetBool("Sliding", shouldSlide);
    // The damped overload moves part of the way at each call, so the caller has to repeat it every
    // step, also while the target is 0.
    _animator->SetFloat("SlideBlend", shouldSlide ? 1.f : 0.f, smoothTime, deltaTime);
}

void AIAnimationHandler::ResetAnimSlide() {
    if (!_animator || !_hasSlideAnimation)
        return;
    _animator->SetBool("Sliding", false);
    _animator->SetFloat("SlideBlend", 0.f);
}

void AIAnimationHandler::SetAnimCliming(bool isClimbing, bool isForced) {
    if (!_animator)
        return;
    _animator->SetBool(CLIMBING, isClimbing);
    // Forced also when clearing: the state then leaves "Climbing" by its own transition.
    if (isForced && _animator->HasState(0, engine::Animator::StringToHash(CLIMBING)))
        _animator->Play(CLIMBING, 0, 0.f);
}

void AIAnimationHandler::SetAnimWin() {
    if (_animator)
        _animator->SetTrigger(WIN);
}

void AIAnimationHandler::Register(engine::TypeRegistry& r) {
    r.Component<AIAnimationHandler>("AIAnimationHandler").Field("_animator", &AIAnimationHandler::_animator);
}

} // namespace Karvex
