#pragma once

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector3.h"

namespace engine {

class PanRecognizer;

// Static access to the current engine's input, as the game code reads it. Without an engine
// every query answers "nothing pressed".
class Input {
public:
    // Number of touches this frame (the held mouse button counts as one).
    static int touchCount();
    // Touch `index` of this frame; out of range logs an error and gives an empty, canceled touch.
    static Touch GetTouch(int index);
    // Mouse position in pixels, origin bottom-left (z is 0).
    static Vector3 mousePosition();
    // Mouse button 0 (left), 1 (right) or 2 (middle) held / pressed / released this frame.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Key held / pressed / released this frame.
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // The gesture library of the current engine, or nullptr without an engine.
    static PanRecognizer* gestures();
};

} // namespace engine
