/*
 * Replays a recording by handing over, on each poll, the events whose frame has come, with
 * positions scaled to the current screen.
 */
#include "engine/input/InputReplaySource.h"

#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"

namespace engine {

InputReplaySource::InputReplaySource(InputRecording recording, const InputSystem& input)
    : recording_(std::move(recording)), input_(input) {}

void InputReplaySource::Poll(std::vector<InputEvent>& out) {
    const int frame = Time::FrameCount() - 1;
    float sx = 1.f;
    float sy = 1.f;
    if (recording_.screenWidth > 0 && recording_.screenHeight > 0) {
        sx = static_cast<float>(input_.screenWidth()) / static_cast<float>(recording_.screenWidth);
        sy = static_cast<float>(input_.screenHeight()) / static_cast<float>(recording_.screenHeight);
    }
    // Relies on frames never going down: the first later entry ends the loop. next_ only moves
    // forward, so each event is delivered once.
    while (next_ < recording_.events.size() && recording_.events[next_].frame <= frame) {
        InputEvent e = recording_.events[next_++].event;
        e.position = Vector2(e.position.x * sx, e.position.y * sy);
        out.push_back(e);
    }
}

} // namespace engine
