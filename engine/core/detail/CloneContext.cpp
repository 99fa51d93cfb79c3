/*
 * Redirects handles copied during a clone to the cloned targets, through a per-thread context that
 * receives the handles' tracking calls.
 */
#include "engine/core/Ref.h"
#include "engine/core/detail/World.h"

namespace engine {

namespace detail {
thread_local CloneContext* tActiveClone = nullptr;

void CloneContext::Retarget(const std::unordered_map<const Object*, Object*>& map) {
    for (auto& [ref, unused] : refs_) {
        (void)unused;
        if (!ref->cell_ || ref->cell_->object == nullptr)
            continue;
        auto it = map.find(ref->cell_->object);
        // A target outside the map keeps its cell, so outward references stay shared.
        if (it != map.end())
            ref->cell_ = it->second->lifeCell();
    }
    refs_.clear();
}
} // namespace detail

void RefBase::TrackSlow() {
    detail::tActiveClone->Track(*this);
}

void RefBase::Untrack() {
    detail::tActiveClone->Untrack(*this);
}

} // namespace engine
