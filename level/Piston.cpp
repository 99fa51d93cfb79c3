/*
 * Awake records the pusher's rest position and starts a repeating call; each Activate then plays
 * two independent tween sequences, one for the cylinders and one for the pusher. Either reference
 * may be unset, and the other part still runs.
 */
#include "level/Piston.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyTweens.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace Karvex {

void Piston::Awake() {
    KXBehaviour::Awake();
    // Taken once, before any strike, so that strikes which overlap still aim at and return to the
    // same points.
    if (pusher)
        _initialPosition = pusher->position();
    // The first `timing` is the initial delay, so the first strike comes one full interval after
    // waking.
    InvokeRepeating("Activate", timing, timing, [this] { Activate(); });
}

void Piston::Activate() {
    if (cylinders) {
        engine::Sequence s = engine::Tweens::NewSequence();
        s.Append(engine::TweenScale(*cylinders, {1.f, 1.f, 0.8f}, speed).SetEase(engine::Ease::Linear))
            .Append(
                engine::TweenScale(*cylinders, {1.f, 1.f, 0.1f}, 2.f * speed).SetEase(engine::Ease::Linear));
        s.SetTarget(cylinders.Get());
    }
    if (pusher) {
        engine::Sequence s = engine::Tweens::NewSequence();
        // From rest at z = 10 the pusher reaches 4.25 in 0.3 s and is back at 10 after another 0.6
        // s, with the default speed.
        s.Append(engine::TweenMove(*pusher, _initialPosition + engine::Vector3{0.f, 0.f, PISTON_RANGE}, speed)
                     .SetEase(engine::Ease::Linear))
            .Append(engine::TweenMove(*pusher, _initialPosition, 2.f * speed).SetEase(engine::Ease::Linear));
        s.SetTarget(pusher.Get());
    }
}

void Piston::Register(engine::TypeRegistry& r) {
    r.Component<Piston>("Piston")
        .Field("timing", &Piston::timing)
        .Field("speed", &Piston::speed)
        .Field("cylinders", &Piston::cylinders)
        .Field("pusher", &Piston::pusher);
}

} // namespace Karvex
