#pragma once

#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class TweenManager;
}

namespace engine::detail {

class SequenceNode;

// What a handle can still learn once the tween itself is gone.
struct TweenFate {
    bool completed = false;
    bool killed = false;
};

// One animation on a timeline: a value tween or a sequence. The manager owns top-level nodes,
// a sequence owns its children; handles only watch. Plain fields: the handles and the sequence
// are its only users.
class TweenNode {
public:
    TweenNode();
    virtual ~TweenNode() = default;
    TweenNode(const TweenNode&) = delete;
    TweenNode& operator=(const TweenNode&) = delete;

    // Options.
    float delay = 0.f;
    float duration = 0.f; // of one cycle; holds the speed until startup when speedBased
    int loops = 1;        // -1: endless
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    bool hasEaseParameter = false;
    float easeParameter = 0.f;
    float easePeriod = 0.f;
    std::function<float(float)> customEase;
    bool relative = false;
    bool speedBased = false;
    bool unscaled = false;
    bool autoKill = true;
    bool hasTarget = false;
    Ref<Object> target;
    int32_t targetId = 0;
    std::string id;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    // State.
    TweenManager* manager = nullptr;
    SequenceNode* parent = nullptr;
    std::shared_ptr<TweenFate> fate;
    bool playing = true;
    bool started = false; // start values taken, OnStart fired
    bool complete = false;
    bool killed = false;
    bool fresh = true; // not updated yet: the first update only starts it
    float delayElapsed = 0.f;
    float position = 0.f; // inside the current cycle
    int completedLoops = 0;

    bool Infinite() const { return loops < 0; }
    // All cycles, delay excluded; infinity when endless.
    float Total() const;
    // Time played, delay excluded.
    float Elapsed() const;
    // Time the node takes inside a sequence.
    float Span() const { return delay + Total(); }
    // Eased progress for raw progress t.
    float EaseAt(float t) const;

    // Top level: moves by dt of the node's own clock (delay first).
    void Advance(float dt);
    // Moves to `time` over all cycles (delay excluded), firing callbacks on the way.
    void MoveTo(float time);
    // Jumps to the end (the end of the current cycle when endless), then auto-kills.
    void Complete();
    // Back to the start values and the delay, playing.
    void Restart();
    // Marks the node and its children dead; OnKill runs when asked.
    void Kill(bool runCallbacks);
    // Kills it once complete when it auto-kills.
    void AutoKillIfDone();
    // True when a target was set and has been destroyed (children included).
    virtual bool TargetLost() const;
    // Takes `from` as the start and the current value as the end (value tweens only).
    virtual bool SetFrom(bool fromIsRelative);
    // True for sequences.
    virtual bool IsSequence() const { return false; }
    // Back to time 0 with the start values applied (nothing when never started).
    void Rewind();

protected:
    // Takes start values; called once before the first move.
    virtual void Startup() {}
    // Applies the cycle `loop` moving from `from` to `to` (inside the cycle).
    virtual void ApplySegment(int loop, float from, float to) = 0;
    // Applies the values of time 0.
    virtual void ApplyStart() = 0;
    // Extra work on kill (children).
    virtual void OnKilled(bool /*runCallbacks*/) {}
    // Runs a user callback, logging what it throws.
    void Fire(const std::function<void()>& callback, const char* what);

private:
    void MoveBackTo(float time);
    void SetComplete(bool value);
};

} // namespace engine::detail
