/*
 * Passes control between nested coroutines and the World's scheduler. Awaiting a Routine starts it
 * at once, its end resumes the awaiting one, and a wait suspends the innermost routine on the
 * shared root record.
 */
#include "engine/core/Routine.h"

#include "engine/core/detail/World.h"

namespace engine {

bool RoutineHandle::IsRunning() const {
    auto* w = detail::CurrentWorld();
    return id != 0 && w != nullptr && w->IsRoutineRunning(id, owner);
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (h_)
            h_.destroy();
        h_ = std::exchange(other.h_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (h_)
        h_.destroy();
}

// An outermost routine has no continuation, so control returns to whoever resumed it.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    if (h.promise().continuation)
        return h.promise().continuation;
    return std::noop_coroutine();
}

// The child inherits the root record and becomes its leaf, so the scheduler resumes the child
// rather than the waiting parent.
std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    h_.promise().root = parent.promise().root;
    h_.promise().continuation = parent;
    if (auto* root = parent.promise().root)
        root->leaf = h_;
    return h_;
}

// Rethrows the child's stored exception inside the awaiting routine.
void Routine::await_resume() const {
    if (h_ && h_.promise().error)
        std::rethrow_exception(h_.promise().error);
}

namespace detail {
void WaitAwaiter::await_suspend(Routine::Handle h) {
    RoutineState* root = h.promise().root;
    if (root == nullptr)
        return; // not started through StartRoutine: it simply never resumes
    root->leaf = h;
    if (auto* w = CurrentWorld())
        w->Suspend(*root, *this);
}
} // namespace detail

} // namespace engine
