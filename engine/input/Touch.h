#pragma once

#include "engine/input/TouchPhase.h"
#include "engine/math/Vector2.h"

namespace engine {

// One finger (or the mouse's left button) as seen in the current frame. Positions are screen
// pixels with the origin at the bottom-left corner, y up.
struct Touch {
    // Small id, stable for the life of the touch; the lowest free one is given on touch-down.
    int fingerId = -1;
    // Position this frame.
    Vector2 position;
    // Where the touch went down.
    Vector2 startPosition;
    // Movement since the last frame (zero in the Began frame).
    Vector2 deltaPosition;
    // Unscaled seconds since the touch last changed.
    float deltaTime = 0.f;
    // Phase this frame.
    TouchPhase phase = TouchPhase::Canceled;
};

} // namespace engine
