/*
 * Keeps a queue of delayed callbacks: Post stamps each with a due time, a frame and a serial
 * number, and Run takes out and calls those whose time and frame have come.
 */
#include "engine/services/DeferredCalls.h"

#include "engine/core/Engine.h"
#include "engine/core/Guarded.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

void DeferredCalls::Post(double delaySeconds, std::function<void()> fn) {
    const bool live = Engine::Current() != nullptr;
    Call c;
    c.due = (live ? Time::UnscaledTimePrecise() : 0.0) + std::max(0.0, delaySeconds);
    c.postedFrame = live ? Time::FrameCount() : 0;
    c.order = nextOrder_++;
    c.fn = std::move(fn);
    calls_.push_back(std::move(c));
}

void DeferredCalls::Run(double now, int frame) {
    // A call may post more calls, so take the due ones out first and run them in posting order.
    std::vector<Call> due;
    for (auto it = calls_.begin(); it != calls_.end();) {
        // The strict frame test holds back even a zero delay: posted in frame 7, it runs in frame
        // 8 at the earliest.
        if (it->due <= now + 1e-9 && it->postedFrame < frame) {
            due.push_back(std::move(*it));
            it = calls_.erase(it);
        } else {
            ++it;
        }
    }
    // The earlier due time goes first; the serial number settles ties, which std::sort alone would
    // leave in unspecified order.
    std::sort(due.begin(), due.end(), [](const Call& a, const Call& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (auto& c : due) {
        RunGuarded({.callee = "service callback", .heading = "[Services] callback failed"}, c.fn);
    }
}

} // namespace engine
