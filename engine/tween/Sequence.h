#pragma once

#include "engine/tween/Tween.h"
#include "engine/tween/TweenHandle.h"

#include <functional>

namespace engine {

// Handle to a timeline of tweens and callbacks. Children must be fresh (not updated yet, not in
// another sequence); a started sequence takes no more children. Killing it kills its children.
// Its own ease and relative flag are ignored; its clock (SetUpdate) drives every child.
class Sequence : public TweenHandle<Sequence> {
public:
    // An empty handle.
    Sequence() = default;
    // Watches `node` (engine internals).
    explicit Sequence(const std::shared_ptr<detail::TweenNode>& node) : TweenHandle(node) {}

    // Adds `tween` at the end of the timeline.
    Sequence& Append(const Tween& tween);
    // Adds `tween` at the same time as the last added child.
    Sequence& Join(const Tween& tween);
    // Adds `tween` at `atPosition` seconds from the start.
    Sequence& Insert(float atPosition, const Tween& tween);
    // Adds `seconds` of nothing at the end.
    Sequence& AppendInterval(float seconds);
    // Adds a callback at the end of the timeline.
    Sequence& AppendCallback(std::function<void()> callback);
    // Adds a callback at `atPosition` seconds from the start.
    Sequence& InsertCallback(float atPosition, std::function<void()> callback);

private:
    enum class Place { End, WithLast, At };
    Sequence& Add(Place place, float at, const Tween& tween);
};

} // namespace engine
