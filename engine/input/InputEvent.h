#pragma once

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace engine {

// One raw input happening, as the window or a script delivers it. Positions are screen pixels,
// origin bottom-left. InputSystem turns a frame's events into touches, buttons and keys.
struct InputEvent {
    enum class Kind {
        TouchDown,   // finger `id` went down at `position`
        TouchMove,   // finger `id` is now at `position`
        TouchUp,     // finger `id` was lifted at `position`
        TouchCancel, // finger `id` was taken away
        MouseMove,   // the mouse is at `position`
        MouseDown,   // mouse button `id` (0 left, 1 right, 2 middle) pressed at `position`
        MouseUp,     // mouse button `id` released at `position`
        KeyDown,     // `key` pressed
        KeyUp,       // `key` released
        CancelAll,   // focus lost: every touch canceled, every key and button released
    };

    Kind kind = Kind::MouseMove;
    // Finger id or mouse button.
    int id = 0;
    // Screen position in pixels.
    Vector2 position;
    // The key of KeyDown/KeyUp.
    KeyCode key = KeyCode::None;

    static InputEvent TouchDown(int finger, Vector2 at) {
        return {Kind::TouchDown, finger, at, KeyCode::None};
    }
    static InputEvent TouchMove(int finger, Vector2 at) {
        return {Kind::TouchMove, finger, at, KeyCode::None};
    }
    static InputEvent TouchUp(int finger, Vector2 at) { return {Kind::TouchUp, finger, at, KeyCode::None}; }
    static InputEvent TouchCancel(int finger) { return {Kind::TouchCancel, finger, {}, KeyCode::None}; }
    static InputEvent MouseMove(Vector2 at) { return {Kind::MouseMove, 0, at, KeyCode::None}; }
    static InputEvent MouseDown(int button, Vector2 at) {
        return {Kind::MouseDown, button, at, KeyCode::None};
    }
    static InputEvent MouseUp(int button, Vector2 at) { return {Kind::MouseUp, button, at, KeyCode::None}; }
    static InputEvent KeyDown(KeyCode k) { return {Kind::KeyDown, 0, {}, k}; }
    static InputEvent KeyUp(KeyCode k) { return {Kind::KeyUp, 0, {}, k}; }
    static InputEvent CancelAll() { return {Kind::CancelAll, 0, {}, KeyCode::None}; }
};

} // namespace engine
