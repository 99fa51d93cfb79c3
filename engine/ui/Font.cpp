/*
 * Measures text with stb_truetype, or with fixed ratios when no face is available. Load fills a
 * regular and an optional bold Face; the metric methods divide font units by unitsPerEm and
 * multiply by the requested size. MeasureWidth decodes UTF-8 and adds up Advance for each code
 * point.
 */
#include "engine/ui/Font.h"

#include "engine/core/Log.h"

#include <fstream>
#include <iterator>
#include <mutex>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {

constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDefaultBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Metrics used when no face could be read: roughly those of a sans-serif face.
constexpr float kFallbackAscent = 0.93f;
constexpr float kFallbackDescent = 0.24f;
constexpr float kFallbackAdvance = 0.6f;

} // namespace

// One parsed font file. The data buffer must live unchanged as long as info, which points into it.
struct Font::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float unitsPerEm = 1.f;
    int ascent = 0, descent = 0, lineGap = 0;
    mutable std::unordered_map<char32_t, int> advances;
    mutable std::mutex mutex; // measurement may run off the main thread (benchmarks, loaders)

    bool Load(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        if (!in)
            return false;
        data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (data.empty())
            return false;
        // Index 0 selects the first font of a collection; a negative offset means the data is not
        // a usable font.
        const int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&info, data.data(), offset))
            return false;
        stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
        const float scale = stbtt_ScaleForMappingEmToPixels(&info, 1.f);
        // The scale maps one em to one pixel, so its inverse is the em size: 1/2048 gives 2048
        // units.
        unitsPerEm = scale > 0.f ? 1.f / scale : 1.f;
        return true;
    }
    int AdvanceUnits(char32_t c) const {
        // The lock covers both lookup and insertion, because an insertion on another thread may
        // rehash the map.
        std::lock_guard lock(mutex);
        auto it = advances.find(c);
        if (it != advances.end())
            return it->second;
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, static_cast<int>(c), &advance, &bearing);
        advances.emplace(c, advance);
        return advance;
    }
};

Font::Font() = default;
Font::~Font() = default;

std::shared_ptr<Font> Font::Default() {
    // Loaded once on first use and then shared by all callers.
    static std::shared_ptr<Font> font = Load(kDefaultPath, kDefaultBoldPath);
    return font;
}

std::shared_ptr<Font> Font::Load(const std::string& path, const std::string& boldPath) {
    std::shared_ptr<Font> font(new Font());
    font->path_ = path;
    auto regular = std::make_unique<Face>();
    // A failed read still yields a Font; valid() reports whether the regular face is there.
    if (regular->Load(path))
        font->regular_ = std::move(regular);
    else
        Log::Error("Cannot read the font '" + path + "'; text is measured with fallback metrics");
    if (!boldPath.empty()) {
        auto bold = std::make_unique<Face>();
        if (bold->Load(boldPath))
            font->bold_ = std::move(bold);
        else
            Log::Warning("Cannot read the bold font '" + boldPath + "'; bold text uses the regular face");
    }
    return font;
}

bool Font::valid() const {
    return regular_ != nullptr;
}

const Font::Face* Font::FaceFor(bool bold) const {
    // Bold falls back to the regular face, which may itself be null.
    return bold && bold_ ? bold_.get() : regular_.get();
}

float Font::Ascent(float size) const {
    const Face* f = regular_.get();
    return f ? f->ascent / f->unitsPerEm * size : kFallbackAscent * size;
}

float Font::Descent(float size) const {
    const Face* f = regular_.get();
    // Descent is negative in font units, below the baseline, and is returned as a positive
    // distance.
    return f ? -f->descent / f->unitsPerEm * size : kFallbackDescent * size;
}

float Font::LineHeight(float size) const {
    const Face* f = regular_.get();
    // Ascent 1900, descent -500 and gap 0 at 2000 units per em give 24 for size 20.
    return f ? (f->ascent - f->descent + f->lineGap) / f->unitsPerEm * size
             : (kFallbackAscent + kFallbackDescent) * size;
}

float Font::PixelHeightForSize(float size) const {
    // Leaves out the line gap that LineHeight includes.
    return Ascent(size) + Descent(size);
}

float Font::Advance(char32_t c, char32_t previous, float size, bool bold) const {
    const Face* f = FaceFor(bold);
    if (!f)
        return kFallbackAdvance * size;
    float units = static_cast<float>(f->AdvanceUnits(c));
    // A previous of 0 means there is no left neighbour, hence no kerning. An advance of 1200 with
    // kerning -100 at 2000 units per em gives 11 for size 20.
    if (previous != 0)
        units += static_cast<float>(
            stbtt_GetCodepointKernAdvance(&f->info, static_cast<int>(previous), static_cast<int>(c)));
    return units / f->unitsPerEm * size;
}

float Font::MeasureWidth(std::string_view utf8, float size, bool bold) const {
    float width = 0.f;
    char32_t previous = 0;
    for (char32_t c : DecodeUtf8(utf8)) {
        width += Advance(c, previous, size, bold);
        previous = c;
    }
    return width;
}

// Malformed input becomes U+FFFD instead of failing. Each code point consumes at least one byte,
// so the reserved size is enough.
std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t cp = 0;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F;
            extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07;
            extra = 3;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The index of the last needed byte must lie inside the text; an incomplete tail yields a
        // single U+FFFD.
        if (i + static_cast<size_t>(extra) >= s.size()) {
            // Truncated sequence at the end.
            out.push_back(0xFFFD);
            break;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char nb = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((nb & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: E2 82 AC goes from 0x02 to 0x82 to 0x20AC.
            cp = (cp << 6) | (nb & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips only the lead byte, so C3 41 still yields the A after the replacement
            // character.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

} // namespace engine
