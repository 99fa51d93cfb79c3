#pragma once

#include "engine/input/InputRecording.h"

#include <memory>

namespace engine {

class InputSystem;

// Records every new event the input system takes (the window's, injected ones and its sources'),
// with the frame it took it in, in the format InputReplaySource plays back. Stops recording when
// destroyed; the input system must outlive it.
class InputRecorder {
public:
    explicit InputRecorder(InputSystem& input);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // What was recorded so far, with the screen size of the input system when recording began.
    const InputRecording& recording() const { return recording_; }

private:
    InputSystem& input_;
    InputRecording recording_;
};

} // namespace engine
