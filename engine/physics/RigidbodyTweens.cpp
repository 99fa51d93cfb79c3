/*
 * Exposes a body's pose to the tween system as getter and setter pairs. The move and rotate
 * shortcuts tween position or rotation directly, whereas the jump tweens a progress number towards
 * 1 and works out the arc's position from it on each update.
 */
#include "engine/physics/RigidbodyTweens.h"

#include "engine/physics/Rigidbody.h"
#include "engine/tween/PropertyTween.h"

#include <cmath>
#include <memory>

namespace engine {

Tween TweenMove(Rigidbody& body, Vector3 end, float duration) {
    return TweenProperty<Vector3>(
        body, [](Rigidbody& b) { return b.position(); }, [](Rigidbody& b, Vector3 v) { b.MovePosition(v); },
        end, duration);
}

Tween TweenRotate(Rigidbody& body, Quaternion end, float duration) {
    return TweenProperty<Quaternion>(
        body, [](Rigidbody& b) { return b.rotation(); },
        [](Rigidbody& b, Quaternion q) { b.MoveRotation(q); }, end, duration);
}

Tween TweenJump(Rigidbody& body, Vector3 end, float power, int jumps, float duration) {
    body.SetIsKinematic(true);
    // The tweened value is the eased progress; the arc is laid over it, as the transform's jump does.
    struct Arc {
        float progress = 0.f;
        bool started = false;
        Vector3 start;
    };
    // Shared by both lambdas, so the getter returns the progress the setter last stored, and kept
    // alive for as long as either lambda exists.
    auto arc = std::make_shared<Arc>();
    // Zero or negative jump counts are treated as one jump.
    const float n = static_cast<float>(jumps < 1 ? 1 : jumps);
    Ref<Rigidbody> ref(&body);
    Tween t = Tweens::To<float>([arc] { return arc->progress; },
                                [arc, ref, end, power, n](float eased) {
                                    // The handle is resolved on each update, so a tween that
                                    // outlives its body does nothing.
                                    Rigidbody* b = ref.Get();
                                    if (!b)
                                        return;
                                    if (!arc->started) {
                                        arc->started = true;
                                        arc->start = b->position();
                                    }
                                    arc->progress = eased;
                                    // The fraction f runs from 0 to 1 within each jump. With two
                                    // jumps, eased 0.25 gives f = 0.5 and the full height of
                                    // power; eased 0.5 gives f = 0, a landing.
                                    const float along = eased * n;
                                    const float f = along - std::floor(along);
                                    b->MovePosition(Vector3::LerpUnclamped(arc->start, end, eased) +
                                                    Vector3::Up() * (power * 4.f * f * (1.f - f)));
                                },
                                1.f, duration);
    t.SetTarget(&body);
    return t;
}

} // namespace engine
