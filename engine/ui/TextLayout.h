#pragma once

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/TextRun.h"

#include <string>
#include <vector>

namespace engine {

class Font;

// Text broken into lines and styled segments, measured with the font the renderer draws with.
// Positions are local to the element: after Align, each line's `x` is its left edge and
// `baseline` its baseline's y; segment x is relative to the line.
class TextLayout {
public:
    // A stretch of one style on one line.
    struct Segment {
        std::string text;           // UTF-8 characters
        float x = 0.f;              // left edge from the line's start
        float width = 0.f;          // advance width
        float size = 0.f;           // em size
        bool bold = false;          // bold face
        bool strikethrough = false; // line through
        bool hasColor = false;      // colour override present
        Color color;                // the override
    };
    // One line of text.
    struct Line {
        std::vector<Segment> segments; // styled stretches, left to right
        float width = 0.f;             // advance width without trailing spaces
        float ascent = 0.f;            // largest ascent on the line
        float height = 0.f;            // line advance (line spacing applied)
        float x = 0.f;                 // left edge (after Align)
        float baseline = 0.f;          // baseline y (after Align)
    };

    // Lays out `runs` at `fontSize`, wrapping at word boundaries when `maxWidth` > 0.
    static TextLayout Build(const std::vector<TextRun>& runs, const Font& font, float fontSize,
                            float maxWidth, float lineSpacing, bool bold);
    // Places the lines in `rect`: `alignX` 0 left .. 1 right, `alignY` 0 top .. 1 bottom.
    void Align(const Rect& rect, float alignX, float alignY);

    // The lines, top to bottom.
    std::vector<Line> lines;
    // Widest line.
    float width = 0.f;
    // Sum of the line heights.
    float height = 0.f;
};

} // namespace engine
