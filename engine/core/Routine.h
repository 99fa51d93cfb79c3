#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

namespace detail {
struct RoutineState;
}

// Identifies a started routine of one script; empty when StartRoutine refused to start it. The
// handle names its owner too, so a copy kept by another component never reads as running.
struct RoutineHandle {
    uint64_t id = 0;
    // Instance id of the script that started the routine.
    int32_t owner = 0;
    // True when the handle names a started routine.
    explicit operator bool() const { return id != 0; }
    // True while the routine has neither finished nor been stopped, and is still its owner's.
    bool IsRunning() const;
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

// A timed routine: a C++20 coroutine started with Script::StartRoutine. Its body runs inside
// StartRoutine up to its first co_await, then on later frames as its waits complete. Awaiting
// another Routine runs that one at once and continues when it ends (its exception propagates).
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        detail::RoutineState* root = nullptr; // scheduler record shared by nested routines
        std::coroutine_handle<> continuation; // the awaiting routine, when nested
        std::exception_ptr error;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : h_(std::exchange(other.h_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // True when this holds a coroutine frame.
    explicit operator bool() const { return static_cast<bool>(h_); }
    // Hands the frame to the scheduler.
    Handle Release() { return std::exchange(h_, {}); }

    // Awaiting a nested routine.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const;

private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};

namespace detail {
enum class WaitKind { NextFrame, GameSeconds, RealSeconds, FixedUpdate, EndOfFrame, Until, While };

// Shared body of the awaitables: records the wait on the routine's scheduler record.
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
} // namespace detail

// Waits `seconds` of game (scaled) time; frozen at time scale 0; 0 means the next frame.
struct WaitForSeconds : detail::WaitAwaiter {
    explicit WaitForSeconds(float s) : WaitAwaiter{detail::WaitKind::GameSeconds, s, {}} {}
};
// Waits `seconds` of real (unscaled) time; 0 means the next frame.
struct WaitForSecondsRealtime : detail::WaitAwaiter {
    explicit WaitForSecondsRealtime(float s) : WaitAwaiter{detail::WaitKind::RealSeconds, s, {}} {}
};
// Resumes in the next frame's routine phase (after Update).
struct NextFrame : detail::WaitAwaiter {
    NextFrame() : WaitAwaiter{detail::WaitKind::NextFrame, 0, {}} {}
};
// Resumes after the scripts' FixedUpdate of the next fixed step.
struct WaitForFixedUpdate : detail::WaitAwaiter {
    WaitForFixedUpdate() : WaitAwaiter{detail::WaitKind::FixedUpdate, 0, {}} {}
};
// Resumes at the end of the current frame (after LateUpdate and the systems' PostLateUpdate).
struct WaitForEndOfFrame : detail::WaitAwaiter {
    WaitForEndOfFrame() : WaitAwaiter{detail::WaitKind::EndOfFrame, 0, {}} {}
};
// Resumes on the first later frame on which `predicate` returns true (checked after Update).
struct WaitUntil : detail::WaitAwaiter {
    explicit WaitUntil(std::function<bool()> predicate)
        : WaitAwaiter{detail::WaitKind::Until, 0, std::move(predicate)} {}
};
// Resumes on the first later frame on which `predicate` returns false.
struct WaitWhile : detail::WaitAwaiter {
    explicit WaitWhile(std::function<bool()> predicate)
        : WaitAwaiter{detail::WaitKind::While, 0, std::move(predicate)} {}
};

} // namespace engine
