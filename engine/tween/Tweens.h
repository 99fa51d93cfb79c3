#pragma once

#include "engine/math/Vector3.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

#include <functional>
#include <string_view>
#include <type_traits>

namespace engine {

class Object;

// Entry points for game code: make tweens and sequences in the current engine's TweenManager
// and kill them by target or id. Without an engine every maker returns an empty handle.
class Tweens {
public:
    // A tween of a value through `getter`/`setter` to `end` over `duration` seconds; T comes from
    // `end` (float, int, Vector2, Vector3, Vector4, Color or Quaternion).
    template <class T, class Getter, class Setter>
    static Tween To(Getter&& getter, Setter&& setter, T end, float duration) {
        TweenManager* m = Manager();
        if (m == nullptr)
            return {};
        return m->To<T>(std::function<T()>(std::forward<Getter>(getter)),
                        std::function<void(T)>(std::forward<Setter>(setter)), end, duration);
    }
    // A new empty sequence.
    static Sequence NewSequence();
    // Calls `callback` after `delay` seconds (real seconds when `realTime`).
    static Tween DelayedCall(float delay, std::function<void()> callback, bool realTime = false);

    // Shakes a Vector3 value around its start with a decaying back-and-forth: `vibrato` swings in
    // all, `elasticity` (0..1) how far each swing goes past the start; ends exactly at the start.
    static Tween Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch,
                       float duration, int vibrato = 10, float elasticity = 1.f);
    // Shakes a Vector3 value around its start: about `vibrato` shakes per second, each direction
    // turned up to `randomness` degrees (0..180) from the opposite of the last, per-axis size
    // `strength`, shrinking to nothing when `fadeOut`. Draws on the engine's random generator.
    static Tween Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                       Vector3 strength, int vibrato = 10, float randomness = 90.f, bool fadeOut = true);

    // Kills every top-level tween and sequence whose target is `target`; returns how many.
    static int KillTweensOf(const Object* target, bool complete = false);
    // Kills every top-level tween with `id`; returns how many.
    static int KillById(std::string_view id, bool complete = false);
    // Kills every tween; returns how many.
    static int KillAll(bool complete = false);
    // True while a live top-level tween targets `target`.
    static bool IsTweening(const Object* target);

private:
    static TweenManager* Manager();
};

} // namespace engine
