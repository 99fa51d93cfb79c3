/*
 * Keeps one entry per owner in insertion order, so position alone decides which scale is the
 * latest; entries of destroyed owners are skipped on reads and erased by the next request or
 * prune.
 */
#include "engine/core/detail/TimeScaleRequests.h"

#include <algorithm>

namespace engine::detail {

void TimeScaleRequests::Request(const void* owner, std::shared_ptr<LifeCell> life, float scale) {
    // Releasing first and then appending moves a repeated owner to the end, making it the latest.
    Release(owner);
    Prune();
    entries_.push_back({owner, std::move(life), scale});
}

bool TimeScaleRequests::Release(const void* owner) {
    // A destroyed owner's entry may share the address of a new owner: it goes either way.
    const auto it =
        std::find_if(entries_.begin(), entries_.end(), [owner](const Entry& e) { return e.owner == owner; });
    if (it == entries_.end())
        return false;
    const bool held = it->live();
    entries_.erase(it);
    return held;
}

float TimeScaleRequests::Effective(float base) const {
    const Entry* latest = nullptr;
    for (const Entry& e : entries_) {
        if (!e.live())
            continue;
        // Live requests 0.5, 0, 2 give 0; without the pause they give 2.
        if (e.scale == 0.f)
            return 0.f;
        latest = &e;
    }
    return latest != nullptr ? latest->scale : base;
}

size_t TimeScaleRequests::size() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.live(); }));
}

void TimeScaleRequests::Prune() {
    std::erase_if(entries_, [](const Entry& e) { return !e.live(); });
}

} // namespace engine::detail
