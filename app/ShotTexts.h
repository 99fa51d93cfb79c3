#pragma once

namespace app {

// Logs where each shown text lies on a screenshot of a `width` x `height` frame, so a look at the
// shot (or a test) can find its glyphs: labels in the world and on world-space canvases by the
// world corners of their first line's box ("[riot] screenshot world text"), screen-space ones by
// that box in shot pixels, bottom-left origin ("[riot] screenshot screen text").
void LogShotTexts(int width, int height);

} // namespace app
