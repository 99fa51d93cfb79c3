#pragma once

#include <string>

namespace engine {

// How the game shows its frames.
struct RenderOptions {
    bool headless = true;       // no window; an offscreen context is made only for screenshots
    std::string screenshotPath; // where SaveScreenshot writes when given no path
    int width = 390;            // window or screenshot width in pixels
    int height = 845;           // window or screenshot height (9:19.5 portrait)
    bool vsync = true;          // windowed: wait for the display
    std::string title = "Riot"; // window title
};

} // namespace engine
