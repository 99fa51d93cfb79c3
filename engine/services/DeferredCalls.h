#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

// Calls a stand-in service owes its caller: each runs on the main thread once its delay of real
// time has passed, and never in the frame it was posted in, so answers never arrive inside the
// call that asked for them (as with the phone SDKs). Run from the services' PreUpdate, after the
// frame's starts, so no answer finds unstarted a script that existed when the call was made.
class DeferredCalls {
public:
    // Queues `fn` to run `delaySeconds` of real time from now (and at the earliest next frame).
    void Post(double delaySeconds, std::function<void()> fn);
    // Runs the calls that are due; `now` is the unscaled time, `frame` the frame number.
    void Run(double now, int frame);
    // Number of calls still queued.
    size_t pending() const { return calls_.size(); }
    // Drops every queued call.
    void Clear() { calls_.clear(); }

private:
    struct Call {
        double due = 0;
        int postedFrame = 0;
        uint64_t order = 0;
        std::function<void()> fn;
    };
    std::vector<Call> calls_;
    uint64_t nextOrder_ = 0;
};

} // namespace engine
