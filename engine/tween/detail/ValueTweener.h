#pragma once

#include "engine/tween/detail/TweenNode.h"
#include "engine/tween/detail/TweenValueTraits.h"

#include <functional>

namespace engine::detail {

// A tween of one value of type T through a getter and a setter.
template <class T> class ValueTweener final : public TweenNode {
public:
    using Traits = TweenValueTraits<T>;

    std::function<T()> getter;
    std::function<void(T)> setter;
    T start{};
    T end{};
    T change{};
    // Both ends are known (From, or startup done).
    bool valuesFixed = false;
    // Replaces the blend from start to end (punches, shakes, jumps); gets the eased progress.
    std::function<T(const T& start, const T& end, float eased)> path;
    // Adjusts the ends once they are known (shortest rotations, captured rotations).
    std::function<void(T& start, T& end)> onStartup;

    bool SetFrom(bool fromIsRelative) override {
        if (started || valuesFixed)
            return false;
        const T current = getter();
        const T from = fromIsRelative ? Traits::Add(current, end) : end;
        start = from;
        end = current;
        valuesFixed = true;
        setter(from);
        return true;
    }

    // The value at `pos` inside cycle `loop`.
    T ValueAt(int loop, float pos) const {
        float t = duration > 0.f ? pos / duration : 1.f;
        if (loopType == LoopType::Yoyo && loop % 2 == 1)
            t = 1.f - t;
        return ValueAtEased(loop, EaseAt(t));
    }

protected:
    void Startup() override {
        if (!valuesFixed) {
            start = getter();
            if (relative)
                end = Traits::Add(start, end);
            valuesFixed = true;
        }
        if (onStartup)
            onStartup(start, end);
        change = Traits::Sub(end, start);
        if (speedBased && parent == nullptr) {
            const float speed = duration;
            duration = speed > 0.f ? Traits::Distance(start, end) / speed : 0.f;
        }
    }
    void ApplySegment(int loop, float, float to) override { setter(ValueAt(loop, to)); }
    void ApplyStart() override { setter(ValueAtEased(0, 0.f)); }

private:
    T ValueAtEased(int loop, float eased) const {
        T v = path ? path(start, end, eased) : Traits::Lerp(start, end, eased);
        if (loopType == LoopType::Incremental && loop > 0)
            v = Traits::Add(v, Traits::Times(change, loop));
        return v;
    }
};

} // namespace engine::detail
