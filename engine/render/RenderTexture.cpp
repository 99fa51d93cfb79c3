/*
 * Tracks whether a render texture's storage is wanted and counts each real change in generation_;
 * no GPU work happens here.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

namespace engine {

// Depth bits round down to a supported size: 20 gives 16, 8 gives 0.
RenderTexture::RenderTexture(int width, int height, int depthBits, std::string name)
    : Asset(std::move(name)), width_(std::max(width, 1)), height_(std::max(height, 1)),
      depth_(depthBits >= 24   ? 24
             : depthBits >= 16 ? 16
                               : 0) {}

bool RenderTexture::Create() {
    if (!created_) {
        created_ = true;
        ++generation_;
    }
    return true;
}

void RenderTexture::Release() {
    if (created_) {
        created_ = false;
        ++generation_;
    }
}

} // namespace engine
