#pragma once

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

namespace engine {

// A tween of one property of an engine object, read and written through a handle: it targets the
// object (kill-by-target finds it, its destruction kills the tween) and never touches it once
// destroyed. Modules build their shortcuts (UI, bodies, materials, cameras) on it.
template <class V, class T, class Get, class Set>
Tween TweenProperty(T& target, Get get, Set set, V end, float duration) {
    Ref<T> ref(&target);
    Tween t = Tweens::To<V>(
        [ref, get]() -> V {
            T* o = ref.Get();
            return o ? get(*o) : V{};
        },
        [ref, set](V v) {
            if (T* o = ref.Get())
                set(*o, v);
        },
        end, duration);
    t.SetTarget(&target);
    return t;
}

} // namespace engine
