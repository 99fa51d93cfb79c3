/*
 * Keeps an ordered list of shared pan gestures and hands each frame's touches to those still
 * registered, checking membership by pointer before each call because an earlier callback may have
 * changed the list.
 */
#include "engine/input/PanRecognizer.h"

#include "engine/input/PanGesture.h"

#include <algorithm>

namespace engine {

void PanRecognizer::AddGesture(std::shared_ptr<PanGesture> gesture) {
    if (!gesture || HasGesture(gesture.get()))
        return;
    gestures_.push_back(std::move(gesture));
}

void PanRecognizer::RemoveGesture(const PanGesture* gesture) {
    auto it = std::find_if(gestures_.begin(), gestures_.end(),
                           [gesture](const std::shared_ptr<PanGesture>& g) { return g.get() == gesture; });
    if (it == gestures_.end())
        return;
    // This local reference keeps the gesture alive through the erase and the Reset, even if the
    // list held the last owner.
    std::shared_ptr<PanGesture> removed = std::move(*it);
    gestures_.erase(it);
    removed->Reset();
}

bool PanRecognizer::HasGesture(const PanGesture* gesture) const {
    return std::any_of(gestures_.begin(), gestures_.end(),
                       [gesture](const std::shared_ptr<PanGesture>& g) { return g.get() == gesture; });
}

void PanRecognizer::Clear() {
    // The list is emptied before the resets, so HasGesture already answers false and a Process
    // loop under way skips the removed gestures.
    auto removed = std::move(gestures_);
    gestures_.clear();
    for (auto& g : removed)
        g->Reset();
}

void PanRecognizer::Process(const std::vector<Touch>& touches) {
    // A snapshot, so listeners can add or remove gestures while we walk them.
    const auto snapshot = gestures_;
    for (const auto& gesture : snapshot)
        if (HasGesture(gesture.get()))
            gesture->Process(touches);
}

} // namespace engine
