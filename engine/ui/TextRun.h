#pragma once

#include "engine/math/Color.h"

#include <string>

namespace engine {

// A stretch of text with one style, after rich-text tags and entities were read.
struct TextRun {
    std::string text;           // UTF-8 characters to draw ('\n' breaks lines)
    bool hasColor = false;      // true when a colour tag overrides the element's colour
    Color color;                // that colour
    bool bold = false;          // bold face
    bool strikethrough = false; // line through the middle
    float sizeScale = 1.f;      // size relative to the element's font size
    float size = 0.f;           // absolute size from a size tag (0: use sizeScale)
};

} // namespace engine
