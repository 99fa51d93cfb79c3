#pragma once

#include "engine/ui/TextRun.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Reads the rich-text subset the UI supports: <color=#RRGGBB[AA]> or a colour name, <b>,
// <size=N>, <size=N%>, <s>, their closing tags, and the entities &lt; &gt; &amp;. Anything else,
// unknown or malformed tags included, shows as typed. Without rich text the string is one run.
class RichTextParser {
public:
    // Splits `text` into styled runs (adjacent runs always differ in style).
    static std::vector<TextRun> Parse(std::string_view text, bool richText);
    // The characters that will show, without styles.
    static std::string DisplayedText(std::string_view text, bool richText);
    // Escapes '<', '>' and '&' so that a name shows as typed inside rich text.
    static std::string Escape(std::string_view text);
};

} // namespace engine
