/*
 * Drives one node through its delay, cycles and callbacks, leaving the values to the Startup,
 * ApplySegment and ApplyStart of derived types. Advance uses up the delay and passes the rest to
 * MoveTo, which starts the node on first use, splits forward moves at cycle ends and hands moves
 * back in time to MoveBackTo. User callbacks may kill or rewind the node, so its flags are checked
 * again after them. Completion and kill are mirrored in the shared fate, which can outlive the
 * node.
 */
#include "engine/tween/detail/TweenNode.h"

#include "engine/core/Guarded.h"
#include "engine/tween/Easing.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::detail {

TweenNode::TweenNode() : fate(std::make_shared<TweenFate>()) {}

float TweenNode::Total() const {
    if (Infinite())
        return std::numeric_limits<float>::infinity();
    return duration * static_cast<float>(loops);
}

float TweenNode::Elapsed() const {
    if (complete)
        return Total();
    return duration * static_cast<float>(completedLoops) + position;
}

float TweenNode::EaseAt(float t) const {
    if (customEase)
        return customEase(t);
    return Easing::Evaluate(ease, t, hasEaseParameter ? easeParameter : Easing::DefaultParameter(ease),
                            easePeriod);
}

void TweenNode::Fire(const std::function<void()>& callback, const char* what) {
    if (callback)
        RunGuarded(what, target.GetObject(), callback);
}

void TweenNode::SetComplete(bool value) {
    complete = value;
    fate->completed = value;
}

void TweenNode::Advance(float dt) {
    if (killed || !playing || complete)
        return;
    if (delayElapsed < delay) {
        delayElapsed += dt;
        if (delayElapsed < delay)
            return;
        // Time past the delay is carried into the move: delay 1, elapsed 0.9 and dt 0.3 leave 0.2
        // to play.
        dt = delayElapsed - delay;
        delayElapsed = delay;
    }
    MoveTo(Elapsed() + dt);
}

void TweenNode::MoveTo(float time) {
    if (killed)
        return;
    if (!started) {
        started = true;
        Startup();
        Fire(onStart, "tween OnStart");
        if (killed)
            return;
    }
    // Read only after Startup, which can turn a speed into the real duration.
    const float total = Total();
    time = std::clamp(time, 0.f, total);
    const float current = Elapsed();
    if (time < current) {
        MoveBackTo(time);
        return;
    }
    if (complete)
        return;

    // With 1 s cycles, position 0.75 and 1.5 s to go, an endless node plays 0.25, then a full
    // cycle, then 0.25 of the next.
    float remaining = time - current;
    bool finished = false;
    for (;;) {
        if (duration <= 0.f) {
            ApplySegment(completedLoops, 0.f, 0.f);
            if (killed)
                return;
            position = 0.f;
            if (!Infinite() && completedLoops + 1 >= loops) {
                completedLoops = loops;
                finished = true;
                break;
            }
            ++completedLoops;
            Fire(onStepComplete, "tween OnStepComplete");
            if (killed)
                return;
            if (Infinite())
                break; // an endless zero-length cycle runs once per move, never forever
            continue;
        }
        const float room = duration - position;
        // Strictly less, so landing exactly on the cycle's end finishes it in this move.
        if (remaining < room) {
            const float to = position + remaining;
            ApplySegment(completedLoops, position, to);
            if (killed)
                return;
            position = to;
            break;
        }
        ApplySegment(completedLoops, position, duration);
        if (killed)
            return;
        remaining -= room;
        position = 0.f;
        if (!Infinite() && completedLoops + 1 >= loops) {
            completedLoops = loops;
            finished = true;
            break;
        }
        ++completedLoops;
        Fire(onStepComplete, "tween OnStepComplete");
        if (killed)
            return;
    }
    // Set before the callbacks so they see the node as complete; one that rewinds it clears the
    // flag and cuts off the rest. The last cycle's OnStepComplete waits until after OnUpdate.
    if (finished)
        SetComplete(true);
    Fire(onUpdate, "tween OnUpdate");
    if (killed || !finished || !complete)
        return;
    Fire(onStepComplete, "tween OnStepComplete");
    if (killed || !complete)
        return;
    Fire(onComplete, "tween OnComplete");
}

void TweenNode::MoveBackTo(float time) {
    SetComplete(false);
    if (duration <= 0.f) {
        ApplyStart();
        completedLoops = 0;
        position = 0.f;
    } else {
        // For 2 s cycles, time 5 gives loop 2 and pos 1. When the node comes back from a later
        // cycle, the segment starts at the end of the loop it lands in.
        int loop = static_cast<int>(std::floor(time / duration));
        if (!Infinite())
            loop = std::min(loop, loops - 1);
        loop = std::max(loop, 0);
        const float pos = std::clamp(time - duration * static_cast<float>(loop), 0.f, duration);
        const float from = loop == completedLoops ? position : duration;
        completedLoops = loop;
        ApplySegment(loop, from, pos);
        if (killed)
            return;
        position = pos;
    }
    Fire(onUpdate, "tween OnUpdate");
}

// Keeps `started` set, so OnStart and the taking of start values don't repeat.
void TweenNode::Rewind() {
    if (!started)
        return;
    ApplyStart();
    completedLoops = 0;
    position = 0.f;
    SetComplete(false);
}

void TweenNode::Complete() {
    if (killed || parent != nullptr)
        return;
    // Makes the current cycle the last, which gives Total a finite end.
    if (Infinite())
        loops = completedLoops + 1;
    delayElapsed = delay;
    MoveTo(Total());
    AutoKillIfDone();
}

void TweenNode::Restart() {
    if (killed || parent != nullptr)
        return;
    Rewind();
    delayElapsed = 0.f;
    playing = true;
}

void TweenNode::Kill(bool runCallbacks) {
    if (killed)
        return;
    // Set first so that a Kill from within a callback returns at once.
    killed = true;
    playing = false;
    fate->killed = true;
    OnKilled(runCallbacks);
    if (runCallbacks)
        Fire(onKill, "tween OnKill");
}

void TweenNode::AutoKillIfDone() {
    if (complete && autoKill && !killed)
        Kill(true);
}

bool TweenNode::TargetLost() const {
    // An empty reference alone is not a loss: the node may never have had a target.
    return hasTarget && target.GetObject() == nullptr;
}

bool TweenNode::SetFrom(bool) {
    return false;
}

} // namespace engine::detail
