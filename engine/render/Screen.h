#pragma once

namespace engine {

// Size of the screen in pixels: the window's drawable size, or the virtual size of a headless run.
class Screen {
public:
    // Width in pixels.
    static int width();
    // Height in pixels.
    static int height();
    // Headless size when there is no engine.
    static constexpr int kDefaultWidth = 1248;
    static constexpr int kDefaultHeight = 2688;
};

} // namespace engine
