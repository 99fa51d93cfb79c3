#pragma once

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Camera;
class Texture2D;

// World-space UI made ready for one camera's 3D pass: one entry per world-space canvas or
// canvas-less WorldText. Each joins the transparent geometry as a whole (sorted back to front by
// its pivot, depth test on, no depth writes); its batches draw in order inside it.
struct WorldUiDraw {
    // A corner of a triangle, in world units.
    struct Vertex {
        Vector3 position;
        Vector2 uv;
        Color color; // final colour, alpha included
    };
    // Triangles sharing one texture and clip.
    struct Batch {
        std::vector<Vertex> vertices;       // triangle list
        std::shared_ptr<Texture2D> texture; // a sprite's texture; none: plain or `glTexture`
        unsigned glTexture = 0;             // a texture the UI drawer owns (the glyph atlas)
        bool clipped = false;               // whether `clip` restricts the batch
        Rect clip;                          // target pixels, bottom-left origin
    };

    Vector3 pivot;        // the point the entry sorts by
    int sortingOrder = 0; // sorts before distance, as for other transparent geometry
    std::vector<Batch> batches;
};

// Fills `out` with the world-space UI `camera` draws (its culling mask decides, as for meshes).
using WorldUiHook = std::function<void(Camera& camera, std::vector<WorldUiDraw>& out)>;

} // namespace engine
