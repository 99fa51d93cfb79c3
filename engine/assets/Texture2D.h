#pragma once

#include "engine/assets/Asset.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// An RGBA8 image kept in memory; the renderer uploads it. Rows run bottom to top, like the mobile
// engine's textures (pixel (0, 0) is the lower-left corner).
class Texture2D final : public Asset {
public:
    // A texture of `width` x `height` pixels, all transparent black.
    Texture2D(std::string name, int width, int height);

    // Decodes PNG bytes; throws AssetError naming `fileName` when they are not a readable PNG.
    static Texture2D FromPng(std::string name, std::string_view bytes, const std::string& fileName);

    // Width in pixels.
    int width() const { return width_; }
    // Height in pixels.
    int height() const { return height_; }
    // Pixels as r, g, b, a bytes, width * height * 4 of them, bottom row first.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Writable pixels (procedural images); call MarkChanged afterwards.
    std::vector<uint8_t>& mutablePixels() { return pixels_; }
    // The pixel at (x, y) as r, g, b, a bytes; x and y must be inside the texture.
    uint32_t GetPixel32(int x, int y) const;
    // Sets the pixel at (x, y) from an r, g, b, a value packed as 0xRRGGBBAA.
    void SetPixel32(int x, int y, uint32_t rgba);
    // Bumped on every change, so the renderer knows when to upload again.
    uint32_t version() const { return version_; }
    // Tells the renderer the pixels changed.
    void MarkChanged() { ++version_; }

    // Extensions tried when loading by path.
    static constexpr const char* kExtensions[] = {".png"};

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    uint32_t version_ = 0;
};

} // namespace engine
