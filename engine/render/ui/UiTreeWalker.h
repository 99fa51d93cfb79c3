#pragma once

#include <vector>

namespace engine {

class Camera;
class UiDrawList;
class UiWorldDrawList;

// Turns the current engine's UI into drawing commands. The overlay list holds the screen-space
// canvases: those placed by a camera first, then the overlays, each group by sorting order
// (stable). World-space canvases and canvas-less WorldText labels are collected per camera in
// world units instead, for its 3D pass. Inside a canvas the tree is walked depth first in sibling
// order; inactive objects, disabled canvases and graphics, and graphics behind their camera are
// skipped; masks become clip rectangles and canvas groups scale the alpha. Overlay coordinates are
// UI screen pixels, scaled to the frame. Both placements share one text layout and glyph measure.
class UiTreeWalker {
public:
    // Replaces `out`'s commands with the screen-space UI of a `width` x `height` pixel frame.
    static void Collect(UiDrawList& out, int width, int height);
    // Replaces `out` with the world-space UI roots `camera` sees (its culling mask against each
    // root's layer), one list per root.
    static void CollectWorld(std::vector<UiWorldDrawList>& out, const Camera& camera);
};

} // namespace engine
