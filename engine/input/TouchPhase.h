#pragma once

namespace engine {

// Where a touch is in its life during the current frame.
enum class TouchPhase {
    Began,      // the finger went down this frame
    Moved,      // it moved since the last frame
    Stationary, // it is held without moving
    Ended,      // it was lifted this frame (listed once more, then gone)
    Canceled,   // the system took it away (focus lost); listed once more, then gone
};

} // namespace engine
