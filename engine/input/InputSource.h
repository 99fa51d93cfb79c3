#pragma once

#include "engine/input/InputEvent.h"

#include <vector>

namespace engine {

// Something that produces input events each frame: a headless autopilot, a replay, a test script.
// InputSystem polls every source at the start of each frame, after the injected events.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Appends this frame's events to `out`, in the order they happened.
    virtual void Poll(std::vector<InputEvent>& out) = 0;
};

} // namespace engine
