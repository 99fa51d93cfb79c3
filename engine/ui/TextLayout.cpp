/*
 * Turns styled runs into placed lines in two steps. Build flattens the runs into one list of
 * measured characters, cuts that list into line ranges at newlines and at the wrap width, then
 * regroups each range into segments of one run each. Align needs the widths, ascents and total
 * height that Build stored, so it runs on a built layout, and it can run again for another
 * rectangle without measuring anew.
 */
#include "engine/ui/TextLayout.h"

#include "engine/ui/Font.h"

#include <algorithm>

namespace engine {

namespace {

// One decoded character with its measured advance. `run` indexes the runs passed to Build, so the
// style can be looked up again after line breaking.
struct Item {
    char32_t c;
    int run;
    float advance;
    float size;
};

// Encodes one code point as one to four bytes, six payload bits per continuation byte. U+20AC
// takes the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

} // namespace

TextLayout TextLayout::Build(const std::vector<TextRun>& runs, const Font& font, float fontSize,
                             float maxWidth, float lineSpacing, bool bold) {
    std::vector<Item> items;
    for (size_t r = 0; r < runs.size(); ++r) {
        const TextRun& run = runs[r];
        // An absolute size wins over the scale. With fontSize 20, sizeScale 0.5 and no absolute
        // size, the run is measured at 10.
        const float size = run.size > 0.f ? run.size : fontSize * run.sizeScale;
        // Starts again at 0 for each run and after a newline, so the advance never depends on a
        // character from another run or line.
        char32_t previous = 0;
        for (char32_t c : DecodeUtf8(run.text)) {
            const float adv = c == U'\n' ? 0.f : font.Advance(c, previous, size, bold || run.bold);
            items.push_back({c, static_cast<int>(r), adv, size});
            previous = c == U'\n' ? 0 : c;
        }
    }

    // Break into [start, end) ranges of items.
    std::vector<std::pair<size_t, size_t>> ranges;
    size_t start = 0;
    float x = 0.f;
    size_t lastSpace = SIZE_MAX;
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (it.c == U'\n') {
            ranges.emplace_back(start, i);
            start = i + 1;
            x = 0.f;
            lastSpace = SIZE_MAX;
            continue;
        }
        // A space never starts a wrap; it may hang past the edge. The small tolerance keeps
        // rounding from wrapping text that just fits, and `i > start` leaves at least one
        // character on a line however narrow the width.
        if (maxWidth > 0.f && x + it.advance > maxWidth + 1e-3f && i > start && it.c != U' ') {
            // Break at the last space, which is dropped, or in mid-word when the line has none.
            // With maxWidth 50 and advances of 10, "aaa bbb" overflows at the second b: the first
            // line is "aaa" and the next starts at the first b.
            if (lastSpace != SIZE_MAX && lastSpace >= start) {
                ranges.emplace_back(start, lastSpace);
                start = lastSpace + 1;
            } else {
                ranges.emplace_back(start, i);
                start = i;
            }
            x = 0.f;
            // Characters after the break have already been passed, so their advances are summed
            // again for the new line; in the example x becomes 10.
            for (size_t k = start; k < i; ++k)
                x += items[k].advance;
            lastSpace = SIZE_MAX;
        }
        if (it.c == U' ')
            lastSpace = i;
        x += it.advance;
    }
    // Added unconditionally, so empty text still gives one line and a final newline gives an empty
    // last line.
    ranges.emplace_back(start, items.size());

    TextLayout layout;
    for (const auto& [from, to] : ranges) {
        Line line;
        float lineX = 0.f;
        float maxSize = 0.f;
        // Trailing spaces stay in the segments but do not count in the line width, so they do not
        // shift centred or right-aligned text.
        size_t visibleEnd = to;
        while (visibleEnd > from && items[visibleEnd - 1].c == U' ')
            --visibleEnd;
        for (size_t i = from; i < to; ++i) {
            const Item& it = items[i];
            const TextRun& run = runs[static_cast<size_t>(it.run)];
            maxSize = std::max(maxSize, it.size);
            // `items[i - 1]` is read only once a segment exists, which means i is already past
            // `from`.
            if (line.segments.empty() || items[i - 1].run != it.run) {
                Segment s;
                s.x = lineX;
                s.size = it.size;
                s.bold = bold || run.bold;
                s.strikethrough = run.strikethrough;
                s.hasColor = run.hasColor;
                s.color = run.color;
                line.segments.push_back(std::move(s));
            }
            Segment& s = line.segments.back();
            AppendUtf8(s.text, it.c);
            s.width += it.advance;
            lineX += it.advance;
            if (i + 1 == visibleEnd)
                line.width = lineX;
        }
        // A line without characters takes the base font size, so blank lines keep their height.
        if (maxSize <= 0.f)
            maxSize = fontSize;
        line.ascent = font.Ascent(maxSize);
        line.height = font.LineHeight(maxSize) * lineSpacing;
        layout.width = std::max(layout.width, line.width);
        layout.height += line.height;
        layout.lines.push_back(std::move(line));
    }
    return layout;
}

void TextLayout::Align(const Rect& rect, float alignX, float alignY) {
    // Y points up, so lines are placed from the top downwards. For a rectangle from 0 to 100, text
    // 40 high and alignY 0.5, top is 100 - 60 * 0.5 = 70. Text taller than the rectangle makes the
    // difference negative and sticks out.
    float top = rect.yMax() - (rect.height - height) * alignY;
    for (Line& line : lines) {
        line.x = rect.x + (rect.width - line.width) * alignX;
        line.baseline = top - line.ascent;
        top -= line.height;
    }
}

} // namespace engine
