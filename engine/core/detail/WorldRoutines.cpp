/*
 * Starts, resumes and ends the coroutines of scripts. StartRoutine runs a routine up to its first
 * wait, Suspend notes in its RoutineState what it waits for, and the three phase methods pick the
 * states whose wait is over and hand them to Resume. Resume and the stop methods end a routine
 * through Finish, which destroys the coroutine but leaves the state in routines_, so that the
 * phase loops can go on by index until CompactRoutines drops it.
 */
#include "engine/core/detail/World.h"

#include "engine/core/GameObject.h"
#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/core/Script.h"

#include <exception>
#include <utility>

namespace engine::detail {

RoutineHandle World::StartRoutine(Script& owner, Routine routine) {
    if (!routine)
        return {};
    GameObject& go = owner.gameObject();
    if (!RunsCallbacks(go) || owner.destroying_ || owner.isDestroyed() || !go.activeInHierarchy()) {
        Log::Error("Routine of " + owner.type().name + " couldn't be started because the game object '" +
                       go.name() + "' is inactive",
                   &owner);
        return {};
    }
    auto state = std::make_unique<RoutineState>();
    state->id = nextRoutineId_++;
    state->owner = &owner;
    state->ownerCell = owner.lifeCell();
    state->root = routine.Release();
    state->root.promise().root = state.get();
    state->leaf = state->root;
    state->frame = time.frame;
    RoutineState* raw = state.get();
    routineById_[raw->id] = raw;
    routines_.push_back(std::move(state));
    // Built before Resume, because the routine's first stretch may end the routine or destroy the
    // owner.
    const RoutineHandle handle{raw->id, owner.GetInstanceID()};
    Resume(*raw);
    return handle;
}

void World::Resume(RoutineState& state) {
    // While this is set, StopRoutine and StopAllRoutines just set cancelled, as destroying a
    // coroutine that is executing is undefined. The last branch below finishes it once it has
    // suspended.
    state.running = true;
    state.leaf.resume();
    state.running = false;
    if (state.root.done()) {
        // Rethrown inside the guard so that the error is logged with its owner; if the owner is
        // gone, the error is dropped.
        if (state.root.promise().error && state.ownerCell->object != nullptr)
            RunGuarded("routine", state.owner, [&] { std::rethrow_exception(state.root.promise().error); });
        Finish(state);
    } else if (state.cancelled) {
        Finish(state);
    }
}

void World::Finish(RoutineState& state) {
    if (state.finished)
        return;
    // Set before the frame is destroyed, since destructors of the routine's locals may call back
    // into World and must find it ended.
    state.finished = true;
    state.cancelled = true;
    state.predicate = nullptr;
    routineById_.erase(state.id);
    // Destroying the root frame destroys the nested routines it awaits as well.
    if (state.root) {
        auto root = std::exchange(state.root, {});
        root.destroy();
    }
    routinesDirty_ = true;
}

void World::CompactRoutines() {
    if (!routinesDirty_)
        return;
    std::erase_if(routines_,
                  [](const std::unique_ptr<RoutineState>& s) { return s->finished && !s->running; });
    routinesDirty_ = false;
}

void World::Suspend(RoutineState& state, const WaitAwaiter& wait) {
    state.kind = wait.kind;
    state.frame = time.frame;
    // A wait begun during phase 7 is stamped 7, and the fixed and end-of-frame phases resume it
    // from phase 8 on.
    state.phase = phaseCounter_;
    state.predicate = wait.predicate;
    switch (wait.kind) {
    case WaitKind::GameSeconds:
        state.until = time.gameTime + wait.seconds;
        break;
    case WaitKind::RealSeconds:
        state.until = time.unscaledTime + wait.seconds;
        break;
    default:
        state.until = 0;
        break;
    }
}

void World::StopRoutine(Script& owner, RoutineHandle handle) {
    auto it = routineById_.find(handle.id);
    if (it == routineById_.end() || it->second->owner != &owner || handle.owner != owner.GetInstanceID())
        return;
    RoutineState& s = *it->second;
    s.cancelled = true;
    if (!s.running)
        Finish(s);
}

void World::StopAllRoutines(const Script& owner) {
    for (auto& s : routines_)
        if (s->owner == &owner && !s->finished) {
            s->cancelled = true;
            if (!s->running)
                Finish(*s);
        }
}

bool World::IsRoutineRunning(uint64_t id, int32_t owner) const {
    auto it = routineById_.find(id);
    // A routine cancelled from within its own body counts as stopped at once, though its code
    // still runs up to the next wait.
    return it != routineById_.end() && !it->second->cancelled && it->second->ownerCell->object != nullptr &&
           it->second->owner->GetInstanceID() == owner;
}

void World::FixedRoutinePhase() {
    ++phaseCounter_;
    // Routines started during the loop are appended past n and wait for a later pass. Indexing,
    // with the states held by pointer, survives the reallocation this may cause.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineState& s = *routines_[i];
        if (!s.finished && !s.cancelled && !s.running && s.kind == WaitKind::FixedUpdate &&
            s.phase < phaseCounter_)
            Resume(s);
    }
    CompactRoutines();
}

void World::RoutinePhase() {
    ++phaseCounter_;
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineState& s = *routines_[i];
        // A wait begun in this frame isn't tested before the next one, so a wait of 0 seconds
        // still costs a frame.
        if (s.finished || s.cancelled || s.running || s.frame >= time.frame)
            continue;
        bool ready = false;
        switch (s.kind) {
        case WaitKind::NextFrame:
            ready = true;
            break;
        case WaitKind::GameSeconds:
            ready = time.gameTime + kTimeSlack >= s.until;
            break;
        case WaitKind::RealSeconds:
            ready = time.unscaledTime + kTimeSlack >= s.until;
            break;
        case WaitKind::Until:
        case WaitKind::While: {
            bool value = false;
            // An empty predicate gives false: Until keeps waiting and While goes on at once. If
            // the predicate throws or the owner is gone, the routine ends.
            const bool ok =
                s.ownerCell->object != nullptr &&
                RunGuarded("routine wait predicate", s.owner, [&] { value = s.predicate && s.predicate(); });
            if (!ok) {
                s.cancelled = true;
                Finish(s);
                continue;
            }
            ready = s.kind == WaitKind::Until ? value : !value;
            break;
        }
        // FixedUpdate and EndOfFrame waits are left to the other two phases.
        default:
            break;
        }
        if (ready)
            Resume(s);
    }
    CompactRoutines();
}

void World::EndOfFrameRoutinePhase() {
    ++phaseCounter_;
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineState& s = *routines_[i];
        if (!s.finished && !s.cancelled && !s.running && s.kind == WaitKind::EndOfFrame &&
            s.phase < phaseCounter_)
            Resume(s);
    }
    CompactRoutines();
}

} // namespace engine::detail
