#pragma once

namespace engine {

class UiDrawList;

// Turns the current engine's UI into drawing commands: world-space labels first, then the root
// canvases placed by a camera, then the overlays, each group by sorting order (stable). Inside a
// canvas the tree is walked depth first in sibling order; inactive objects, disabled canvases and
// graphics, and graphics behind their camera are skipped; masks become clip rectangles and canvas
// groups scale the alpha. Overlay coordinates are UI screen pixels, scaled to the frame.
class UiTreeWalker {
public:
    // Replaces `out`'s commands with the UI of a `width` x `height` pixel frame.
    static void Collect(UiDrawList& out, int width, int height);
};

} // namespace engine
