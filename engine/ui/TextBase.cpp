/*
 * Stores text settings, lays the text out on demand and emits one quad per styled segment. Setters
 * that affect measuring go through Changed, which marks the cached layout stale; the next call to
 * layout() rebuilds it from freshly parsed runs. Drawing and fontSizeUsed both read that cache,
 * while the preferred sizes measure separately and leave it alone.
 */
#include "engine/ui/TextBase.h"

#include "engine/assets/Reflection.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextParser.h"
#include "engine/ui/VertexHelper.h"

#include <algorithm>
#include <cmath>

namespace engine {

TextBase::~TextBase() = default;

// Call this after changing anything that Measure or layout() reads, or the old layout stays in
// use.
void TextBase::Changed() {
    ++layoutVersion_;
    layoutDirty_ = true;
    SetVerticesDirty();
}

void TextBase::SetText(std::string text) {
    if (text == text_)
        return;
    text_ = std::move(text);
    Changed();
}

// Falls back to the default font, so a null font_ is a valid setting.
std::shared_ptr<Font> TextBase::font() const {
    return font_ ? font_ : Font::Default();
}

void TextBase::SetFont(std::shared_ptr<Font> font) {
    font_ = std::move(font);
    Changed();
}

void TextBase::SetFontSize(float size) {
    fontSize_ = std::max(1.f, size);
    Changed();
}

void TextBase::SetFontStyle(FontStyle style) {
    fontStyle_ = style;
    Changed();
}

void TextBase::SetAlignment(TextAnchor a) {
    alignment_ = a;
    Changed();
}

void TextBase::SetRichText(bool on) {
    richText_ = on;
    Changed();
}

void TextBase::SetWordWrap(bool on) {
    wordWrap_ = on;
    Changed();
}

void TextBase::SetAutoSize(bool on) {
    autoSize_ = on;
    Changed();
}

// A reversed range shrinks to its smaller end: (40, 10) gives 10 for both. Sizes below 1 are
// raised to 1.
void TextBase::SetAutoSizeRange(float minSize, float maxSize) {
    fontSizeMin_ = std::max(1.f, std::min(minSize, maxSize));
    fontSizeMax_ = std::max(fontSizeMin_, maxSize);
    Changed();
}

void TextBase::SetLineSpacing(float spacing) {
    lineSpacing_ = spacing;
    Changed();
}

// The outline takes no part in measuring, so only the vertices are marked and the layout is kept.
void TextBase::SetOutlineWidth(float width) {
    outlineWidth_ = std::clamp(width, 0.f, 1.f);
    SetVerticesDirty();
}

void TextBase::SetOutlineColor(const Color& c) {
    outlineColor_ = c;
    SetVerticesDirty();
}

std::vector<TextRun> TextBase::runs() const {
    return RichTextParser::Parse(text_, richText_);
}

std::string TextBase::displayedText() const {
    return RichTextParser::DisplayedText(text_, richText_);
}

// A maxWidth of 0 means no wrapping. Parses the text anew on each call and caches nothing.
TextLayout TextBase::Measure(float size, float maxWidth) const {
    return TextLayout::Build(runs(), *font(), size, maxWidth, lineSpacing_, fontStyle_ == FontStyle::Bold);
}

// Rebuilds when a setter marked the cache stale or the rectangle differs from the one last used,
// so resizing needs no call to Changed. The returned reference is to the cache, whose contents
// change at the next rebuild.
const TextLayout& TextBase::layout() const {
    const RectTransform* rt = rectTransform();
    const Rect r = rt ? rt->rect() : Rect{};
    if (!layoutDirty_ && r == layoutRect_)
        return layout_;
    const float wrapWidth = wordWrap_ && r.width > 0.f ? r.width : 0.f;
    float size = fontSize_;
    if (autoSize_) {
        // Largest whole size in range that fits; the smallest when none does.
        auto fits = [&](float s) {
            const TextLayout l = Measure(s, wrapWidth);
            // Width is tested only without wrapping, since wrapped lines are already held to it.
            // The small margin keeps rounding from rejecting an exact fit.
            return l.height <= r.height + 1e-3f && (wrapWidth > 0.f || l.width <= r.width + 1e-3f);
        };
        int lo = static_cast<int>(std::ceil(fontSizeMin_));
        int hi = static_cast<int>(std::floor(fontSizeMax_));
        int best = lo;
        // Binary search, relying on larger sizes never fitting where smaller ones fail. Each probe
        // is a full layout; a range of 10 to 40 needs at most five.
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            if (fits(static_cast<float>(mid))) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        size = static_cast<float>(best);
    }
    layout_ = Measure(size, wrapWidth);
    // Relies on the enum's order, three columns to a row: MiddleRight is 5, so 5 % 3 = 2 gives 1.0
    // across and 5 / 3 = 1 gives 0.5 down.
    const int a = static_cast<int>(alignment_);
    layout_.Align(r, static_cast<float>(a % 3) * 0.5f, static_cast<float>(a / 3) * 0.5f);
    sizeUsed_ = size;
    layoutRect_ = r;
    layoutDirty_ = false;
    return layout_;
}

float TextBase::fontSizeUsed() const {
    // Brings sizeUsed_ up to date before it is read.
    layout();
    return sizeUsed_;
}

// Unwrapped width at the set font size; auto sizing is ignored.
float TextBase::preferredWidth() const {
    return Measure(fontSize_, 0.f).width;
}

// Wraps at the current width when word wrap is on, so the width must be settled before this is
// asked.
float TextBase::preferredHeight() const {
    const RectTransform* rt = rectTransform();
    const float width = rt && wordWrap_ ? rt->rect().width : 0.f;
    return Measure(fontSize_, width > 0.f ? width : 0.f).height;
}

void TextBase::PopulateMesh(VertexHelper& vh) const {
    // One quad per segment box, so mesh effects have something to bend; glyphs are drawn from layout().
    const TextLayout& l = layout();
    for (const TextLayout::Line& line : l.lines) {
        for (const TextLayout::Segment& s : line.segments) {
            if (s.width <= 0.f)
                continue;
            // A segment's own colour replaces the element's but still fades with it: alpha 0.8
            // under an element alpha of 0.5 gives 0.4.
            const Color c = s.hasColor ? s.color * Color(1.f, 1.f, 1.f, color().a) : color();
            const float x0 = line.x + s.x;
            const float x1 = x0 + s.width;
            const float y1 = line.baseline + font()->Ascent(s.size);
            const float y0 = line.baseline - font()->Descent(s.size);
            std::array<UIVertex, 4> q;
            // Corners run from bottom left up, across and down; uv follows the same order, so the
            // two arrays must change together.
            const Vector3 p[4] = {{x0, y0, 0.f}, {x0, y1, 0.f}, {x1, y1, 0.f}, {x1, y0, 0.f}};
            const Vector2 uv[4] = {{0.f, 0.f}, {0.f, 1.f}, {1.f, 1.f}, {1.f, 0.f}};
            for (int i = 0; i < 4; ++i) {
                q[i].position = p[i];
                q[i].uv0 = uv[i];
                q[i].color = c;
            }
            vh.AddUIVertexQuad(q);
        }
    }
}

// The cached layout and the size it used are left out, as layout() derives them.
void TextBase::Register(TypeRegistry& r) {
    r.Component<TextBase>("TextBase")
        .Base<Graphic>()
        .Field("text", &TextBase::text_)
        .Field("fontSize", &TextBase::fontSize_)
        .Field("fontStyle", &TextBase::fontStyle_)
        .Field("alignment", &TextBase::alignment_)
        .Field("richText", &TextBase::richText_)
        .Field("wordWrap", &TextBase::wordWrap_)
        .Field("autoSize", &TextBase::autoSize_)
        .Field("fontSizeMin", &TextBase::fontSizeMin_)
        .Field("fontSizeMax", &TextBase::fontSizeMax_)
        .Field("lineSpacing", &TextBase::lineSpacing_)
        .Field("outlineWidth", &TextBase::outlineWidth_)
        .Field("outlineColor", &TextBase::outlineColor_);
}

} // namespace engine
