#pragma once

#include "engine/core/Event.h"
#include "engine/input/GestureState.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

#include <vector>

namespace engine {

// A one-finger pan anywhere on the screen. The first finger down is tracked; once it has moved
// `minimumDistance` pixels from where it went down the pan begins, then every frame it moves the
// pan reports Executing with that frame's movement, and lifting it ends the pan. Each state
// change raises `stateUpdated`. With a minimum distance of 0 the pan begins on touch-down.
class PanGesture {
public:
    // A pan that begins after `minimumDistance` pixels (negative values count as 0).
    explicit PanGesture(float minimumDistance = 0.f);

    // Raised on every state change and on every Executing frame.
    Event<PanGesture&> stateUpdated;

    // Current state.
    GestureState state() const { return state_; }
    // Pixels the finger must travel before the pan begins.
    float minimumDistance() const { return minimumDistance_; }
    void SetMinimumDistance(float pixels);
    // Finger being tracked, or -1.
    int fingerId() const { return fingerId_; }
    // Where the tracked finger went down.
    Vector2 startPosition() const { return start_; }
    // Where the tracked finger is now.
    Vector2 position() const { return position_; }
    // Travel from the start on each axis, in pixels.
    float DistanceX() const { return position_.x - start_.x; }
    float DistanceY() const { return position_.y - start_.y; }
    // Movement reported by the current update, in pixels (zero outside Executing).
    float DeltaX() const { return delta_.x; }
    float DeltaY() const { return delta_.y; }
    // True when the last Ended came from a canceled touch rather than a lift.
    bool canceled() const { return canceled_; }

    // Feeds one frame of touches (the recogniser does this for registered gestures).
    void Process(const std::vector<Touch>& touches);
    // Forgets the tracked finger without reporting anything.
    void Reset();

private:
    void Report(GestureState state);
    void Finish(bool canceled);

    float minimumDistance_ = 0.f;
    GestureState state_ = GestureState::Possible;
    bool panning_ = false;
    bool canceled_ = false;
    int fingerId_ = -1;
    Vector2 start_;
    Vector2 position_;
    Vector2 reported_; // position at the last report; the next delta starts here
    Vector2 delta_;
};

} // namespace engine
