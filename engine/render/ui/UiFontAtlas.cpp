/*
 * Keeps the fonts that UI text needs in one ImGui atlas, by face and pixel height. Require loads a
 * face once and adds a size, Build rasterises what was added, and Find picks the closest size
 * present. Heights go through the same rounding in Require and Find, so both agree on the key.
 * Whatever cannot be read or built falls back to ImGui's default font.
 */
#include "engine/render/ui/UiFontAtlas.h"

#include "engine/core/Log.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

// Latin-1 and the punctuation, currency and arrows the game's texts use; DejaVu has them all.
const ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x0152, 0x0153, 0x2010, 0x2027, 0x2030, 0x203A, 0x20AC,
                                0x20AC, 0x2122, 0x2122, 0x2190, 0x2193, 0xFFFD, 0xFFFD, 0};

// The bold companion beside a face ("DejaVuSans.ttf" -> "DejaVuSans-Bold.ttf"), or the face itself.
std::string BoldPath(const std::string& path) {
    const std::filesystem::path p(path);
    std::filesystem::path bold = p;
    bold.replace_filename(p.stem().string() + "-Bold" + p.extension().string());
    // The error_code overload reports a failed lookup as false instead of throwing, which leads to
    // the regular face.
    std::error_code ec;
    return std::filesystem::is_regular_file(bold, ec) ? bold.string() : path;
}

bool LooksLikeTrueType(const std::vector<unsigned char>& d) {
    if (d.size() < 12)
        return false;
    static const unsigned char kTags[][4] = {{0, 1, 0, 0}, {'t', 'r', 'u', 'e'}, {'O', 'T', 'T', 'O'}};
    return std::any_of(std::begin(kTags), std::end(kTags),
                       [&](const unsigned char* tag) { return std::memcmp(d.data(), tag, 4) == 0; });
}

} // namespace

UiFontAtlas::UiFontAtlas(ImFontAtlas& atlas) : atlas_(atlas) {
    fallback_ = atlas_.AddFontDefault();
}

UiFontAtlas::~UiFontAtlas() = default;

int UiFontAtlas::Quantise(float pixelHeight) {
    // Written as a negation so that NaN is caught too; it would fail any direct comparison.
    if (!(pixelHeight > 0.f) || !std::isfinite(pixelHeight))
        return 4;
    int px = static_cast<int>(std::lround(std::min(pixelHeight, 128.f)));
    // Above 24 pixels heights snap to multiples of 4, which keeps slowly changing text from adding
    // a size per pixel: 29 becomes 28 and 30 becomes 32.
    if (px > 24)
        px = (px + 2) / 4 * 4;
    return std::clamp(px, 4, 128);
}

UiFontAtlas::Face& UiFontAtlas::FaceFor(const std::string& path, bool bold) {
    // Failed faces stay in the map as well, so a bad file is read and logged once.
    auto& slot = faces_[{path, bold}];
    if (slot)
        return *slot;
    slot = std::make_unique<Face>();
    const std::string file = bold ? BoldPath(path) : path;
    std::ifstream in(file, std::ios::binary);
    if (in)
        slot->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!LooksLikeTrueType(slot->data)) {
        slot->broken = true;
        slot->data.clear();
        Log::Error("UI text: cannot read the font '" + file + "'; drawing it with the built-in font");
    }
    return *slot;
}

// Returns true only when a font was added, which tells the caller to rebuild. A broken face, a
// known size or a full face adds nothing, and Find then settles for what is there.
bool UiFontAtlas::Require(const std::string& path, bool bold, float pixelHeight) {
    Face& face = FaceFor(path, bold);
    const int px = Quantise(pixelHeight);
    if (face.broken || face.sizes.count(px) || face.sizes.size() >= kMaxSizesPerFace)
        return false;
    ImFontConfig config;
    // All sizes of a face share its bytes, so the atlas must not free them; they have to stay in
    // place as long as the atlas may build.
    config.FontDataOwnedByAtlas = false;
    config.OversampleH = 2;
    config.OversampleV = 1;
    config.SizePixels = static_cast<float>(px);
    face.sizes[px] = atlas_.AddFontFromMemoryTTF(face.data.data(), static_cast<int>(face.data.size()),
                                                 static_cast<float>(px), &config, kGlyphRanges);
    return true;
}

void UiFontAtlas::Build() {
    if (atlas_.Build())
        return;
    Log::Error("UI text: the font atlas could not be built; drawing every text with the built-in font");
    // Clear destroys the atlas's fonts, so the stored size pointers and the fallback must be
    // replaced. Marking the faces broken keeps Require from adding them again.
    atlas_.Clear();
    for (auto& [key, face] : faces_) {
        face->sizes.clear();
        face->broken = true;
    }
    fallback_ = atlas_.AddFontDefault();
    atlas_.Build();
}

ImFont* UiFontAtlas::Find(const std::string& path, bool bold, float pixelHeight) const {
    auto it = faces_.find({path, bold});
    if (it == faces_.end() || it->second->sizes.empty())
        return fallback_;
    const auto& sizes = it->second->sizes;
    const int px = Quantise(pixelHeight);
    auto above = sizes.lower_bound(px);
    if (above == sizes.end())
        return std::prev(above)->second;
    if (above == sizes.begin() || above->first == px)
        return above->second;
    auto below = std::prev(above);
    // The nearer size wins and a tie goes to the smaller: with 16 and 24 present, 20 gets 16 and
    // 21 gets 24.
    return px - below->first <= above->first - px ? below->second : above->second;
}

} // namespace engine
