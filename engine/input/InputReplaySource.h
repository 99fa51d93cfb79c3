#pragma once

#include "engine/input/InputRecording.h"
#include "engine/input/InputSource.h"

#include <cstddef>

namespace engine {

class InputSystem;

// Feeds a recording to the input system, each event in its frame (Time::FrameCount() - 1), so a
// replay takes the same path as the window's events. Events of frames already past when the source
// was added arrive in its first frame. Positions are scaled from the recording's screen to the
// input system's.
class InputReplaySource final : public InputSource {
public:
    InputReplaySource(InputRecording recording, const InputSystem& input);

    void Poll(std::vector<InputEvent>& out) override;
    // True once every event was delivered.
    bool finished() const { return next_ >= recording_.events.size(); }

private:
    InputRecording recording_;
    const InputSystem& input_;
    size_t next_ = 0;
};

} // namespace engine
