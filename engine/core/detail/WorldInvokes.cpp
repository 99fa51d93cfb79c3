/*
 * Runs functions that scripts ask to have called later, once or repeatedly. AddInvoke appends an
 * entry to invokes_, CancelInvokes just marks entries as cancelled, and InvokePhase calls the due
 * ones in order of due time, then erases entries that are cancelled or whose owner is gone.
 * Marking instead of erasing lets a running call cancel others, or itself, while the phase is
 * under way.
 */
#include "engine/core/detail/World.h"

#include "engine/core/Guarded.h"
#include "engine/core/Script.h"

#include <algorithm>

namespace engine::detail {

void World::AddInvoke(Script& owner, std::string name, float delay, float rate, bool repeating,
                      std::function<void()> fn) {
    InvokeEntry e;
    e.id = nextInvokeId_++;
    e.owner = &owner;
    e.ownerCell = owner.lifeCell();
    e.name = std::move(name);
    e.due = time.gameTime + std::max(0.f, delay);
    e.rate = rate;
    e.repeating = repeating;
    // InvokePhase asks for an earlier frame than the current one, so a call added in frame 5 runs
    // in frame 6 at the soonest, even with a delay of 0.
    e.frame = time.frame;
    e.fn = std::move(fn);
    invokes_.push_back(std::move(e));
}

void World::CancelInvokes(const Script& owner, const std::string_view* name) {
    for (auto& e : invokes_)
        if (e.owner == &owner && (name == nullptr || e.name == *name))
            e.cancelled = true;
}

bool World::IsInvoking(const Script& owner, const std::string_view* name) const {
    for (const auto& e : invokes_)
        if (!e.cancelled && e.owner == &owner && (name == nullptr || e.name == *name))
            return true;
    return false;
}

void World::InvokePhase() {
    std::vector<uint64_t> due;
    for (const auto& e : invokes_)
        if (!e.cancelled && e.frame < time.frame && time.gameTime + kTimeSlack >= e.due)
            due.push_back(e.id);
    std::vector<const InvokeEntry*> order;
    for (uint64_t id : due)
        for (const auto& e : invokes_)
            if (e.id == id)
                order.push_back(&e);
    std::stable_sort(order.begin(), order.end(),
                     [](const InvokeEntry* a, const InvokeEntry* b) { return a->due < b->due; });
    std::vector<uint64_t> ids;
    for (const InvokeEntry* e : order)
        ids.push_back(e->id);
    for (uint64_t id : ids) {
        // Look the entry up again: calls may add entries (reallocating) or cancel this one.
        auto it =
            std::find_if(invokes_.begin(), invokes_.end(), [id](const InvokeEntry& e) { return e.id == id; });
        if (it == invokes_.end() || it->cancelled || it->ownerCell->object == nullptr)
            continue;
        // Copied out because fn may add entries, and a reallocation of invokes_ would leave the
        // iterator dangling.
        std::function<void()> fn = it->fn;
        Script* owner = it->owner;
        const std::string name = it->name;
        if (it->repeating) {
            // Counted from the old due time, not from now, so late frames don't shift the rhythm:
            // with rate 0.5, a call due at 1.0 that runs at 1.2 is next due at 1.5.
            it->due += it->rate;
            it->frame = time.frame;
        } else {
            it->cancelled = true;
        }
        RunGuarded("Invoke(\"" + name + "\")", owner, fn);
    }
    std::erase_if(invokes_,
                  [](const InvokeEntry& e) { return e.cancelled || e.ownerCell->object == nullptr; });
}

} // namespace engine::detail
