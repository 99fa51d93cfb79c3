/*
 * Turns rectangles and lines of text into drawing commands, appended in call order. A rectangle
 * becomes a plain mesh, and a line becomes one run of glyphs already placed on their baseline.
 */
#include "engine/render/ui/UiDrawList.h"

#include "engine/ui/Font.h"

namespace engine {

void UiDrawList::AddRect(const Rect& rect, const Color& color) {
    const Vector2 a{rect.xMin(), rect.yMin()}, b{rect.xMax(), rect.yMin()};
    const Vector2 c{rect.xMax(), rect.yMax()}, d{rect.xMin(), rect.yMax()};
    Mesh mesh;
    // Two triangles, a-b-c and a-c-d, share the diagonal from top left to bottom right.
    for (const Vector2& p : {a, b, c, a, c, d})
        mesh.vertices.push_back({p, {}, color});
    commands.emplace_back(std::move(mesh));
}

float UiDrawList::AddLine(std::string_view utf8, Vector2 topLeft, float pixelHeight, const Color& color,
                          const Font& font, bool bold) {
    // Measured in pixels: an em of `size` pixels is `pixelHeight` tall from ascent to descent.
    const float unit = font.PixelHeightForSize(1.f);
    const float size = unit > 0.f ? pixelHeight / unit : pixelHeight;
    Text run;
    run.fontPath = font.path();
    run.bold = bold;
    run.pixelHeight = pixelHeight;
    run.color = color;
    const float baseline = topLeft.y + font.Ascent(size);
    float x = topLeft.x;
    char32_t previous = 0;
    for (char32_t code : DecodeUtf8(utf8)) {
        const float advance = font.Advance(code, previous, size, bold);
        // The kerning is the advance after `previous` less the advance without it. It shifts this
        // glyph, while `x` moves by the full advance.
        const float kern = previous ? advance - font.Advance(code, 0, size, bold) : 0.f;
        // Spaces and control characters move the pen but leave no glyph.
        if (code > U' ')
            run.glyphs.push_back({code, {x + kern, baseline}});
        x += advance;
        previous = code;
    }
    if (!run.glyphs.empty())
        commands.emplace_back(std::move(run));
    return x - topLeft.x;
}

} // namespace engine
