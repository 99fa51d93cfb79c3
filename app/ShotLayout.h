#pragma once

namespace app {

// Logs where each visible graphic of the screen-overlay canvases lies on the screenshot, one
// "[riot] screenshot ui "<object path>" rect (x0, y0, x1, y1)" line each, in UI screen pixels from
// the bottom-left (the shot's pixels when headless), so a test of the shot samples where the
// layout put a widget instead of guessing bands.
void LogShotLayout();

} // namespace app
