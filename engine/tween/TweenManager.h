#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class Object;
namespace detail {
class TweenNode;
}

// Runs every tween of an engine once per frame after LateUpdate, in creation order, on game time
// (or real time for tweens that ask). A tween's first update only starts it (start values, OnStart,
// the value at time 0), so its duration counts from the frame after it was made. A tween whose
// target was destroyed is dropped before it is touched, without callbacks; tweens on inactive
// objects keep running. What user code throws is logged and the tween goes on.
class TweenManager final : public EngineSystem {
public:
    TweenManager();
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The current engine's manager, installed on first use; nullptr without an engine.
    static TweenManager* Current();

    // Frame hook: Update with this frame's game and real deltas.
    void PostLateUpdate() override;
    // Drops every tween without callbacks; later tweens are refused.
    void Shutdown() override;
    // Advances every tween: game-time ones by `deltaTime`, real-time ones by `unscaledDeltaTime`.
    void Update(float deltaTime, float unscaledDeltaTime);

    // A tween of a value through `getter`/`setter` to `end` over `duration` seconds. T is float,
    // int, Vector2, Vector3, Vector4, Color or Quaternion.
    template <class T>
    Tween To(std::function<T()> getter, std::function<void(T)> setter, const T& end, float duration);
    // A new empty sequence.
    Sequence NewSequence();
    // Calls `callback` after `delay` seconds (real seconds when `realTime`).
    Tween DelayedCall(float delay, std::function<void()> callback, bool realTime = false);
    // Starts managing `node` (engine internals: shortcuts build their own nodes).
    Tween Adopt(std::shared_ptr<detail::TweenNode> node);

    // Kills the top-level tweens and sequences whose target is `target`; returns how many.
    int KillTweensOf(const Object& target, bool complete = false);
    // Kills the top-level tweens with `id`; returns how many.
    int KillById(std::string_view id, bool complete = false);
    // Kills every tween; returns how many.
    int KillAll(bool complete = false);
    // True while a live top-level tween targets `target`.
    bool IsTweening(const Object& target) const;
    // Live top-level tweens.
    int ActiveCount() const;

private:
    template <class Pred> int KillWhere(Pred pred, bool complete);
    void Compact();

    std::vector<std::shared_ptr<detail::TweenNode>> active_;
    bool updating_ = false;
    bool shutDown_ = false;
};

} // namespace engine
