#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/WorldUiDraw.h"
#include "engine/render/ui/UiDrawList.h"

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Texture2D;

// One world-space UI root (a world-space canvas or a canvas-less WorldText) as drawing commands
// in world units: the layout the overlay list is made from, placed in the world instead of on the
// screen, so the 3D pass draws it rotated and scaled with its transform and hidden by what stands
// in front. Clip rectangles stay in the camera's target pixels (top-left origin, as the overlay's).
class UiWorldDrawList {
public:
    // Triangles, textured or plain.
    struct Mesh {
        std::vector<WorldUiDraw::Vertex> vertices; // triangle list
        std::shared_ptr<Texture2D> texture;        // null: plain colour
    };
    // One glyph placed by the layout.
    struct Glyph {
        char32_t code = 0;
        Vector3 baseline; // left end of the glyph on its baseline, world units
    };
    // A stretch of glyphs of one face, size and colour, in the plane of its text.
    struct Text {
        std::string fontPath;   // TrueType file of the regular face
        bool bold = false;      // bold face of that font
        float height = 0;       // ascent minus descent, in layout units
        float rasterHeight = 0; // pixels the camera shows `height` at: the atlas size to draw with
        Vector3 right;          // world vector of one layout unit along the baseline
        Vector3 up;             // world vector of one layout unit up the glyphs
        Color color;            // glyph colour
        std::vector<Glyph> glyphs;
        float outline = 0;  // outline thickness in layout units (0: none)
        Color outlineColor; // outline colour
    };
    using Command = std::variant<Mesh, Text, UiDrawList::PushClip, UiDrawList::PopClip>;

    Vector3 pivot;          // where the root stands (its transform's position): sorts it
    int sortingOrder = 0;   // the canvas's sorting order (0 for a label)
    float targetHeight = 0; // pixel height of the camera's target, to turn clips bottom-up
    // The commands, drawn first to last.
    std::vector<Command> commands;
};

} // namespace engine
