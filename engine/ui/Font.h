#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// A TrueType font used to measure text the way the renderer draws it. Sizes are em sizes in
// canvas units (a size-45 text has an em of 45 units); the renderer must rasterise at the pixel
// height PixelHeightForSize gives. A font whose file cannot be read logs an error naming it and
// measures with fixed fallback metrics, so layouts still work.
class Font {
public:
    // The default face: DejaVu Sans, with DejaVu Sans Bold for bold runs.
    static std::shared_ptr<Font> Default();
    // Loads a face (and its bold companion, when given) from TrueType files.
    static std::shared_ptr<Font> Load(const std::string& path, const std::string& boldPath = {});
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The file the regular face came from.
    const std::string& path() const { return path_; }
    // True when the regular face loaded (false: fallback metrics).
    bool valid() const;
    // Distance from the baseline up to the top of the tallest glyphs, for an em of `size`.
    float Ascent(float size) const;
    // Distance from the baseline down to the bottom (positive).
    float Descent(float size) const;
    // Baseline-to-baseline distance of single-spaced lines.
    float LineHeight(float size) const;
    // Horizontal advance of one character, kerning with `previous` (0 for none) included.
    float Advance(char32_t c, char32_t previous, float size, bool bold) const;
    // Width of a UTF-8 string on one line.
    float MeasureWidth(std::string_view utf8, float size, bool bold = false) const;
    // The pixel height (ascent minus descent) to rasterise at so glyphs match an em of `size`.
    float PixelHeightForSize(float size) const;

private:
    struct Face;
    Font();
    const Face* FaceFor(bool bold) const;

    std::string path_;
    std::unique_ptr<Face> regular_;
    std::unique_ptr<Face> bold_;
};

// Decodes UTF-8 into code points; invalid bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);

} // namespace engine
