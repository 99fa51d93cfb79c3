#pragma once

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class Font;
class Texture2D;

// One frame of UI as flat drawing commands in frame pixels (origin top-left, y down), in the
// order they are drawn. The tree walk fills it without touching the GPU; the drawer replays it.
class UiDrawList {
public:
    // A corner of a triangle.
    struct Vertex {
        Vector2 position; // frame pixels, top-left origin
        Vector2 uv;       // texture coordinates (bottom-left origin, as textures store rows)
        Color color;      // final colour, alpha included
    };
    // Triangles, textured or plain.
    struct Mesh {
        std::vector<Vertex> vertices;       // triangle list
        std::shared_ptr<Texture2D> texture; // null: plain colour
    };
    // One glyph placed by the layout.
    struct Glyph {
        char32_t code = 0;
        Vector2 baseline; // left end of the glyph on its baseline, frame pixels
    };
    // A stretch of glyphs of one face, size and colour.
    struct Text {
        std::string fontPath;  // TrueType file of the regular face
        bool bold = false;     // bold face of that font
        float pixelHeight = 0; // ascent minus descent in pixels (the rasterisation height)
        Color color;           // glyph colour
        std::vector<Glyph> glyphs;
        float outline = 0;  // outline thickness in pixels (0: none)
        Color outlineColor; // outline colour
    };
    // Restricts what follows to `rect` (already intersected with the enclosing clip), until PopClip.
    struct PushClip {
        Rect rect; // frame pixels: x, y of the top-left corner, width, height
    };
    // Ends the innermost clip.
    struct PopClip {};
    using Command = std::variant<Mesh, Text, PushClip, PopClip>;

    // Frame size the commands were made for.
    int width = 0;
    int height = 0;
    // The commands, drawn first to last.
    std::vector<Command> commands;

    // Adds a plain rectangle (frame pixels, top-left origin).
    void AddRect(const Rect& rect, const Color& color);
    // Adds one line of text with its top-left corner at `topLeft`, `pixelHeight` pixels tall,
    // laid out with `font`'s advances; returns its width in pixels.
    float AddLine(std::string_view utf8, Vector2 topLeft, float pixelHeight, const Color& color,
                  const Font& font, bool bold = false);
};

} // namespace engine
