#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct ImFont;
struct ImFontAtlas;

namespace engine {

// The glyph atlas of the UI drawer: each TrueType face rasterised at the pixel heights the frame
// asks for. Heights are rounded (to whole pixels up to 24, to 4 pixels above, at most 128; larger
// text scales the 128 one) and each face keeps at most kMaxSizesPerFace of them, so the atlas
// stays bounded; other heights draw the nearest one scaled. A face that cannot be read is
// logged once and drawn with the built-in font.
class UiFontAtlas {
public:
    // Most heights one face is rasterised at.
    static constexpr int kMaxSizesPerFace = 24;

    explicit UiFontAtlas(ImFontAtlas& atlas);
    ~UiFontAtlas();
    UiFontAtlas(const UiFontAtlas&) = delete;
    UiFontAtlas& operator=(const UiFontAtlas&) = delete;

    // Asks for `path` (bold: its bold companion) at about `pixelHeight`; true when that adds to the
    // atlas, which must then be built again before drawing.
    bool Require(const std::string& path, bool bold, float pixelHeight);
    // Builds the atlas after Require added to it; on failure falls back to the built-in font.
    void Build();
    // The loaded font nearest to `pixelHeight` for the face (the built-in font when it has none).
    ImFont* Find(const std::string& path, bool bold, float pixelHeight) const;
    // The height an asked height is rasterised at.
    static int Quantise(float pixelHeight);

private:
    struct Face {
        std::vector<unsigned char> data; // TrueType bytes, kept for the atlas's life
        bool broken = false;
        std::map<int, ImFont*> sizes;
    };
    Face& FaceFor(const std::string& path, bool bold);

    ImFontAtlas& atlas_;
    std::map<std::pair<std::string, bool>, std::unique_ptr<Face>> faces_;
    ImFont* fallback_ = nullptr;
};

} // namespace engine
