/*
 * Starts two endless tweens after a delay: a spin on the cylinder and a back-and-forth move on the
 * body, each skipped when its reference is unset.
 */
#include "level/Roll.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyTweens.h"
#include "engine/tween/TransformTweens.h"

namespace Karvex {

void Roll::Awake() {
    KXBehaviour::Awake();
    // Taken before the delayed start, so the swing is measured from where the body woke.
    if (roll)
        _initialPosition = roll->position();
    Invoke("Activate", timing, [this] { Activate(); });
}

void Roll::Activate() {
    if (cylinder)
        engine::TweenLocalRotate(*cylinder, {0.f, 180.f, 0.f}, 1.f, engine::RotateMode::FastBeyond360)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Restart);
    // From z 10 with RANGE 4, the body swings between 10 and 14.
    if (roll)
        engine::TweenMove(*roll, _initialPosition + engine::Vector3{0.f, 0.f, RANGE}, speed)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Yoyo);
}

void Roll::Register(engine::TypeRegistry& r) {
    r.Component<Roll>("Roll")
        .Field("timing", &Roll::timing)
        .Field("speed", &Roll::speed)
        .Field("roll", &Roll::roll)
        .Field("cylinder", &Roll::cylinder);
}

} // namespace Karvex
