#pragma once

#include "engine/math/Color.h"

#include <string>
#include <string_view>

namespace engine {

// Colour text conversions: HTML hex codes and a fixed set of colour names.
struct ColorUtility {
    // Parses "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hex, any case) or a known colour name (red,
    // cyan, blue, darkblue, lightblue, purple, yellow, lime, fuchsia, white, silver, grey, black,
    // orange, brown, maroon, green, olive, navy, teal, aqua, magenta; any case). Returns false and
    // leaves color untouched when the text is not one of those.
    static bool TryParseHtmlString(std::string_view text, Color& color);
    // "RRGGBB" upper-case hex, no '#'.
    static std::string ToHtmlStringRGB(Color color);
    // "RRGGBBAA" upper-case hex, no '#'.
    static std::string ToHtmlStringRGBA(Color color);
};

} // namespace engine
