#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/TextRun.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Font;
class TypeRegistry;

// What both text kinds share: the string, font, size, style, alignment, wrapping, auto size,
// optional rich text and an outline. Layouts read the preferred size measured with the font.
class TextBase : public Graphic, public ILayoutElement {
public:
    // Abstract: only the concrete kinds are made.
    ~TextBase() override = 0;
    // The string as set (tags included).
    const std::string& text() const { return text_; }
    void SetText(std::string text);
    // The font (the default face when none was set).
    std::shared_ptr<Font> font() const;
    void SetFont(std::shared_ptr<Font> font);
    // Em size in canvas units (at least 1).
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size);
    // Face style of the whole element.
    FontStyle fontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle style);
    // Where the text sits in the rectangle.
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a);
    // Whether tags and entities are read.
    bool richText() const { return richText_; }
    void SetRichText(bool on);
    // Whether long lines wrap at the rectangle's width.
    bool wordWrap() const { return wordWrap_; }
    void SetWordWrap(bool on);
    // Whether the size shrinks or grows within [fontSizeMin, fontSizeMax] to fit the rectangle.
    bool autoSize() const { return autoSize_; }
    void SetAutoSize(bool on);
    float fontSizeMin() const { return fontSizeMin_; }
    float fontSizeMax() const { return fontSizeMax_; }
    void SetAutoSizeRange(float minSize, float maxSize);
    // Line advance multiplier.
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing);
    // Outline thickness as a fraction of the em (0: none) and its colour.
    float outlineWidth() const { return outlineWidth_; }
    void SetOutlineWidth(float width);
    const Color& outlineColor() const { return outlineColor_; }
    void SetOutlineColor(const Color& c);

    // The size drawn (differs from fontSize with auto size).
    float fontSizeUsed() const;
    // The styled runs after reading tags.
    std::vector<TextRun> runs() const;
    // The characters that show.
    std::string displayedText() const;
    // The lines placed in the rectangle, as drawn.
    const TextLayout& layout() const;

    float minWidth() const override { return 0.f; }
    float minHeight() const override { return 0.f; }
    // Width of the longest line without wrapping.
    float preferredWidth() const override;
    // Height of the text wrapped at the rectangle's width.
    float preferredHeight() const override;
    void AppendLayoutState(std::vector<uint64_t>& out) const override { out.push_back(layoutVersion_); }

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

protected:
    TextBase() = default;
    void PopulateMesh(VertexHelper& vh) const override;

private:
    TextLayout Measure(float size, float maxWidth) const;
    void Changed();

    uint64_t layoutVersion_ = 0; // bumped by every change that can change the text's size
    std::string text_;
    std::shared_ptr<Font> font_;
    float fontSize_ = 14.f;
    FontStyle fontStyle_ = FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;

protected:
    bool richText_ = false;

private:
    bool wordWrap_ = true;
    bool autoSize_ = false;
    float fontSizeMin_ = 10.f;
    float fontSizeMax_ = 72.f;
    float lineSpacing_ = 1.f;
    float outlineWidth_ = 0.f;
    Color outlineColor_ = Color::Black();

    mutable bool layoutDirty_ = true;
    mutable Rect layoutRect_;
    mutable float sizeUsed_ = 0.f;
    mutable TextLayout layout_;
};

} // namespace engine
