#pragma once

#include "engine/tween/Ease.h"
#include "engine/tween/EaseCurve.h"
#include "engine/tween/LoopType.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Object;
namespace detail {
class TweenNode;
struct TweenFate;
} // namespace detail

// What Tween and Sequence handles share: options, callbacks, control and queries. A handle is a
// safe, copyable watcher: once the tween is killed (or finished and auto-killed) every call is a
// no-op and the queries read "not active". Setters return the handle for chaining.
template <class Self> class TweenHandle {
public:
    // Waits `seconds` (of the tween's clock) before starting; only once, not per cycle.
    Self& SetDelay(float seconds);
    // Plays `loops` cycles (-1: endless) joined the way `type` says.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Shapes progress with `ease` (tweens that name none use kDefaultEase).
    Self& SetEase(Ease ease);
    // Same, with the overshoot (Back) or amplitude (Elastic) and the Elastic period.
    Self& SetEase(Ease ease, float overshootOrAmplitude, float period = 0.f);
    // Shapes progress with any function of t in [0, 1].
    Self& SetEase(std::function<float(float)> ease);
    // Shapes progress with a keyed curve (an empty curve falls back to linear, with a warning).
    Self& SetEase(const EaseCurve& curve);
    // The end value is an offset from the start value taken at startup.
    Self& SetRelative(bool relative = true);
    // Plays from the given value to the current one, jumping to the given value now.
    Self& From(bool fromIsRelative = false);
    // true: runs on unscaled real time (keeps going at time scale 0); false: game time.
    Self& SetUpdate(bool independentOfTimeScale);
    // The object this tween animates: kill-by-target finds it, and its destruction kills the tween.
    Self& SetTarget(const Object* target);
    // A name that Tweens::KillById finds.
    Self& SetId(std::string id);
    // Reads the duration as a speed (units per second) once the distance is known.
    Self& SetSpeedBased(bool speedBased = true);
    // false keeps the tween alive after it completes (so it can be restarted).
    Self& SetAutoKill(bool autoKill);

    // Called once when the tween first starts (after its delay).
    Self& OnStart(std::function<void()> callback);
    // Called on every update after the value was applied.
    Self& OnUpdate(std::function<void()> callback);
    // Called at the end of every cycle.
    Self& OnStepComplete(std::function<void()> callback);
    // Called when the last cycle ends (never for endless tweens unless completed).
    Self& OnComplete(std::function<void()> callback);
    // Called when the tween dies: killed, or completed and auto-killed; not when its target died.
    Self& OnKill(std::function<void()> callback);

    // Stops advancing (stays alive).
    Self& Pause();
    // Resumes advancing.
    Self& Play();
    // Back to the start values and the delay, playing.
    Self& Restart();
    // Jumps to the end, running what completion runs (the current cycle's end when endless).
    void Complete();
    // Kills the tween; with `complete` it first jumps to the end. Dead handles ignore it.
    void Kill(bool complete = false);

    // True until the tween is killed.
    bool IsActive() const;
    // True while active, not paused and not complete.
    bool IsPlaying() const;
    // True once it completed (still true after it auto-killed).
    bool IsComplete() const;
    // Seconds played (delay excluded); `includeLoops` false: inside the current cycle.
    float Elapsed(bool includeLoops = true) const;
    // Length of one cycle, or of all cycles (infinity when endless).
    float Duration(bool includeLoops = true) const;
    // Cycles finished so far.
    int CompletedLoops() const;
    // Same as IsActive.
    explicit operator bool() const { return IsActive(); }

    // The watched node (engine internals: sequences and shortcuts).
    const std::weak_ptr<detail::TweenNode>& node() const { return node_; }

protected:
    TweenHandle() = default;
    explicit TweenHandle(const std::shared_ptr<detail::TweenNode>& node);
    // The node while it is alive, else nullptr.
    std::shared_ptr<detail::TweenNode> Live() const;

    std::weak_ptr<detail::TweenNode> node_;
    std::shared_ptr<detail::TweenFate> fate_;

private:
    Self& self() { return static_cast<Self&>(*this); }
};

} // namespace engine
