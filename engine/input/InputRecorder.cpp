/*
 * Collects input events through a tap on the InputSystem, set in the constructor and removed in
 * the destructor.
 */
#include "engine/input/InputRecorder.h"

#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"

namespace engine {

namespace {
// Events the file format cannot hold change nothing in the input system either.
bool Recordable(const InputEvent& e) {
    using K = InputEvent::Kind;
    switch (e.kind) {
    case K::TouchDown:
    case K::TouchMove:
    case K::TouchUp:
    case K::TouchCancel:
        return e.id >= 0 && e.id <= 31;
    case K::MouseDown:
    case K::MouseUp:
        return e.id >= 0 && e.id <= 2;
    case K::KeyDown:
    case K::KeyUp:
        return e.key != KeyCode::None && e.key != KeyCode::Count;
    // Mouse moves and CancelAll depend on no id or key.
    default:
        return true;
    }
}
} // namespace

InputRecorder::InputRecorder(InputSystem& input) : input_(input) {
    recording_.screenWidth = input.screenWidth();
    recording_.screenHeight = input.screenHeight();
    input_.SetEventTap([this](const InputEvent& e) {
        // FrameCount is 1 during the first frame, so recorded frames start at 0.
        if (Recordable(e))
            recording_.events.push_back({Time::FrameCount() - 1, e});
    });
}

InputRecorder::~InputRecorder() {
    // The tap holds this recorder's address and must not outlive it.
    input_.SetEventTap({});
}

} // namespace engine
