#pragma once

#include "engine/math/Vector2.h"

namespace engine {

// The screen size the UI lays out for, in pixels. Kept by the current engine's UiSystem; the
// window (render module) sets it, headless runs keep the game's reference size 1248 x 2688.
class UiScreen {
public:
    // Width in pixels.
    static float width();
    // Height in pixels.
    static float height();
    // Width and height.
    static Vector2 size();
    // The middle of the screen.
    static Vector2 center() { return size() * 0.5f; }
    // Sets the size (at least 1 x 1) and re-places the canvases at once.
    static void SetSize(float width, float height);
};

} // namespace engine
