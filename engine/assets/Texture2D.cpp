/*
 * Stores RGBA8 images bottom row first and turns PNG bytes into that layout. Loading checks the
 * input length, then the header, and decodes only after both pass, so a refused size costs no
 * pixel allocation. The decoder's output is top row first and is copied row by row in reverse.
 * Pixel access shares one index formula and does no bounds check, and each single-pixel write also
 * bumps the version the renderer compares.
 */
#include "engine/assets/Texture2D.h"

#include "engine/assets/AssetError.h"

#include <climits>
#include <cstring>
#include <memory>

// Private copy of the decoder: other modules may compile their own stb parts.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wduplicated-branches"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

namespace {
// Larger images are not content we ship; refusing them keeps a corrupt header from asking for gigabytes.
constexpr int kMaxSide = 16384;
} // namespace

// A negative side becomes 0, which leaves an empty pixel buffer instead of a huge size after the
// cast to size_t.
Texture2D::Texture2D(std::string name, int width, int height)
    : Asset(std::move(name)), width_(width > 0 ? width : 0), height_(height > 0 ? height : 0),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0) {}

Texture2D Texture2D::FromPng(std::string name, std::string_view bytes, const std::string& fileName) {
    // The decoder takes its length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > static_cast<size_t>(INT_MAX))
        throw AssetError(fileName + ": file too large for an image");
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int w = 0, h = 0, comp = 0;
    if (!stbi_info_from_memory(data, length, &w, &h, &comp))
        throw AssetError(fileName + ": not a readable PNG (" + stbi_failure_reason() + ")");
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide)
        throw AssetError(fileName + ": image size " + std::to_string(w) + "x" + std::to_string(h) +
                         " is out of range");
    // The final 4 makes the decoder expand every image to RGBA, whatever channel count it reports
    // in comp. The smart pointer frees the buffer even if allocating the texture throws.
    std::unique_ptr<stbi_uc, void (*)(void*)> decoded(stbi_load_from_memory(data, length, &w, &h, &comp, 4),
                                                      stbi_image_free);
    if (!decoded)
        throw AssetError(fileName + ": not a readable PNG (" + stbi_failure_reason() + ")");
    Texture2D tex(std::move(name), w, h);
    // Flipping example: with h = 3, source row 0 lands in row 2, and row 1 stays in place.
    const size_t row = static_cast<size_t>(w) * 4;
    // The file stores the top row first; we keep the bottom row first.
    for (int y = 0; y < h; ++y)
        std::memcpy(tex.pixels_.data() + static_cast<size_t>(h - 1 - y) * row,
                    decoded.get() + static_cast<size_t>(y) * row, row);
    return tex;
}

uint32_t Texture2D::GetPixel32(int x, int y) const {
    // At width 4, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36. Widening before multiplying
    // keeps the product out of int range limits.
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    return (uint32_t{pixels_[i]} << 24) | (uint32_t{pixels_[i + 1]} << 16) | (uint32_t{pixels_[i + 2]} << 8) |
           uint32_t{pixels_[i + 3]};
}

void Texture2D::SetPixel32(int x, int y, uint32_t rgba) {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    // Red is the top byte: 0x11223344 stores 0x11, 0x22, 0x33, 0x44, the order GetPixel32 packs
    // back.
    pixels_[i] = static_cast<uint8_t>(rgba >> 24);
    pixels_[i + 1] = static_cast<uint8_t>(rgba >> 16);
    pixels_[i + 2] = static_cast<uint8_t>(rgba >> 8);
    pixels_[i + 3] = static_cast<uint8_t>(rgba);
    MarkChanged();
}

} // namespace engine
