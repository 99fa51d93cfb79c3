/*
 * Offers static entry points that find the current engine's manager and forward to it, giving back
 * an empty handle, 0 or false when there is no engine. Punch and shake are assembled here instead:
 * both become a Vector3 value tween whose path adds an offset to the start value, and the manager
 * adopts that node like any other.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/detail/OffsetPath.h"
#include "engine/tween/detail/ValueTweener.h"

#include <cmath>

namespace engine {

namespace {

Tween PathTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                detail::OffsetPath path) {
    TweenManager* m = TweenManager::Current();
    if (m == nullptr || !getter || !setter)
        return {};
    auto node = std::make_shared<detail::ValueTweener<Vector3>>();
    node->getter = std::move(getter);
    node->setter = std::move(setter);
    node->duration = duration > 0.f ? duration : 0.f;
    // The end value is ignored: the offset for the eased progress is added to the start, so start
    // (1, 0, 0) and offset (0, 2, 0) give (1, 2, 0).
    node->path = [p = std::move(path)](const Vector3& start, const Vector3&, float eased) {
        return start + p.At(eased);
    };
    return m->Adopt(std::move(node));
}

} // namespace

TweenManager* Tweens::Manager() {
    TweenManager* m = TweenManager::Current();
    if (m == nullptr)
        Log::Error("Tween: no engine is running; the tween is not made");
    return m;
}

Sequence Tweens::NewSequence() {
    TweenManager* m = Manager();
    return m ? m->NewSequence() : Sequence();
}

Tween Tweens::DelayedCall(float delay, std::function<void()> callback, bool realTime) {
    TweenManager* m = Manager();
    return m ? m->DelayedCall(delay, std::move(callback), realTime) : Tween();
}

Tween Tweens::Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch,
                    float duration, int vibrato, float elasticity) {
    return PathTween(std::move(getter), std::move(setter), duration,
                     detail::OffsetPath::Punch(punch, vibrato, elasticity));
}

Tween Tweens::Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                    Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    // Here vibrato is a rate per second: 10 over 0.5 s gives 5 shakes, and 10 over 0.25 s gives
    // 2.5, which lround takes to 3.
    const int shakes = static_cast<int>(std::lround(static_cast<float>(vibrato) * duration));
    return PathTween(std::move(getter), std::move(setter), duration,
                     detail::OffsetPath::Shake(strength, shakes, randomness, fadeOut));
}

int Tweens::KillTweensOf(const Object* target, bool complete) {
    TweenManager* m = TweenManager::Current();
    // A null target kills nothing, rather than matching the tweens that have no target.
    return m && target ? m->KillTweensOf(*target, complete) : 0;
}

int Tweens::KillById(std::string_view id, bool complete) {
    TweenManager* m = TweenManager::Current();
    return m ? m->KillById(id, complete) : 0;
}

int Tweens::KillAll(bool complete) {
    TweenManager* m = TweenManager::Current();
    return m ? m->KillAll(complete) : 0;
}

bool Tweens::IsTweening(const Object* target) {
    TweenManager* m = TweenManager::Current();
    return m && target && m->IsTweening(*target);
}

} // namespace engine
