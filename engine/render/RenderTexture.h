#pragma once

#include "engine/assets/Asset.h"

#include <cstdint>
#include <string>

namespace engine {

// A colour (RGBA 8-bit) and depth target a camera can draw into and materials can sample. The GPU
// storage exists between Create and Release; the renderer makes it on first use after Create.
class RenderTexture final : public Asset {
public:
    // Filtering when sampled.
    enum class Filter { Point, Bilinear };

    // A texture of the given size (clamped to at least 1) and depth bits (0, 16 or 24).
    RenderTexture(int width, int height, int depthBits = 24, std::string name = "RenderTexture");

    // Width in pixels.
    int width() const { return width_; }
    // Height in pixels.
    int height() const { return height_; }
    // Depth buffer bits (0 for none).
    int depth() const { return depth_; }
    // Filtering when sampled.
    Filter filterMode = Filter::Bilinear;
    // Whether mip maps are made (never, here; kept for content).
    bool useMipMap = false;
    // Multisampling count (1: none).
    int antiAliasing = 1;

    // Marks the storage as wanted; true (idempotent).
    bool Create();
    // Frees the storage; the texture can be created again.
    void Release();
    // True between Create and Release.
    bool IsCreated() const { return created_; }
    // Bumped on each Create and Release, so the renderer remakes its storage.
    uint32_t generation() const { return generation_; }

private:
    int width_;
    int height_;
    int depth_;
    bool created_ = false;
    uint32_t generation_ = 0;
};

} // namespace engine
