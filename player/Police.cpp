#include "player/Police.h"

#include "engine/animation/Animator.h"
#include "engine/assets/Reflection.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"

namespace Karvex {

void Police::Awake() {
    // No base waking step: bodies are spawned with the map, after the services are found.
    if (!active)
        return;
    for (const engine::Ref<engine::GameObject>& cloth : clothes)
        if (cloth)
            cloth->SetActive(engine::Random::Range(0, 2) == 0);
}

void Police::Start() {
    TakeAnimator();
}

engine::Animator* Police::TakeAnimator() {
    if (!_animator)
        _animator = GetComponentInChildren<engine::Animator>(true);
    return _animator.Get();
}

void Police::AttackAnimation(int overrideIndex) {
    engine::Animator* animator = TakeAnimator();
    if (!animator)
        return;
    animator->SetFloat("AttackAnim",
                       overrideIndex == -1 ? engine::Random::Value() : static_cast<float>(overrideIndex));
    animator->SetTrigger("Attack");
}

void Police::IdleAnimation(int overrideIndex) {
    if (engine::Animator* animator = TakeAnimator())
        animator->SetFloat("IdleAnim",
                           overrideIndex == -1 ? engine::Random::Value() : static_cast<float>(overrideIndex));
}

void Police::Register(engine::TypeRegistry& r) {
    r.Component<Police>("Police")
        .Field("active", &Police::active)
        .Field("clothes", &Police::clothes)
        .Field("stickCollider", &Police::stickCollider);
}

} // namespace Karvex
