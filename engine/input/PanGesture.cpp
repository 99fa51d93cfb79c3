#include "engine/input/PanGesture.h"

#include <algorithm>

namespace engine {

PanGesture::PanGesture(float minimumDistance) : minimumDistance_(std::max(0.f, minimumDistance)) {}

void PanGesture::SetMinimumDistance(float pixels) {
    minimumDistance_ = std::max(0.f, pixels);
}

void PanGesture::Reset() {
    state_ = GestureState::Possible;
    panning_ = false;
    fingerId_ = -1;
    delta_ = Vector2::Zero();
}

void PanGesture::Report(GestureState state) {
    state_ = state;
    stateUpdated.Raise(*this);
}

void PanGesture::Finish(bool canceled) {
    delta_ = Vector2::Zero();
    canceled_ = canceled;
    fingerId_ = -1;
    panning_ = false;
    Report(GestureState::Ended);
}

void PanGesture::Process(const std::vector<Touch>& touches) {
    delta_ = Vector2::Zero();
    if (state_ == GestureState::Ended || state_ == GestureState::Failed)
        state_ = GestureState::Possible;

    if (fingerId_ < 0) {
        // Only a fresh touch starts a pan: a finger already held when the gesture was registered
        // belongs to something else.
        auto fresh = std::find_if(touches.begin(), touches.end(),
                                  [](const Touch& t) { return t.phase == TouchPhase::Began; });
        if (fresh == touches.end())
            return;
        fingerId_ = fresh->fingerId;
        start_ = position_ = reported_ = fresh->position;
        canceled_ = false;
    }

    const int finger = fingerId_;
    auto it = std::find_if(touches.begin(), touches.end(),
                           [finger](const Touch& t) { return t.fingerId == finger; });
    if (it == touches.end()) {
        // The touch vanished without an end (the stream skipped it): close the pan all the same.
        if (panning_)
            Finish(true);
        else
            Reset();
        return;
    }
    const Touch touch = *it;
    position_ = touch.position;

    if (!panning_ && Vector2::Distance(position_, start_) >= minimumDistance_) {
        panning_ = true;
        Report(GestureState::Began);
        if (fingerId_ != finger)
            return; // a listener reset the gesture
    }
    if (panning_ && position_ != reported_) {
        // Deltas run from the last report, so the reported deltas always add up to the distance.
        delta_ = position_ - reported_;
        reported_ = position_;
        Report(GestureState::Executing);
        if (fingerId_ != finger)
            return;
    }
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
        if (panning_) {
            Finish(touch.phase == TouchPhase::Canceled);
        } else {
            fingerId_ = -1;
            Report(GestureState::Failed);
        }
    }
}

} // namespace engine
