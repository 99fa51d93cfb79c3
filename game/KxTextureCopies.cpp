/*
 * Copies textures and sprites and swaps one exact colour for another in a texture. Duplicating a
 * sprite goes through the texture copy, so later edits to the new sprite's pixels leave the source
 * alone.
 */
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "game/KxSpriteExtensions.h"
#include "game/KxTexture2DExtensions.h"

#include <algorithm>
#include <cmath>

namespace {
// Packs red into the highest byte and alpha into the lowest, the layout ReplaceColor compares with
// GetPixel32. Channels are clamped, then rounded: (1, 0.5, 0, 1) gives 0xFF8000FF.
uint32_t Pack(const engine::Color& c) {
    const auto byte = [](float v) {
        return static_cast<uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
    };
    return (byte(c.r) << 24) | (byte(c.g) << 16) | (byte(c.b) << 8) | byte(c.a);
}
} // namespace

std::shared_ptr<engine::Texture2D> KxTexture2DExtensions::Duplicate(const engine::Texture2D& texture) {
    auto copy = std::make_shared<engine::Texture2D>(texture.name(), texture.width(), texture.height());
    copy->mutablePixels() = texture.pixels();
    // The pixels were written directly, so the change is reported once they are in place.
    copy->MarkChanged();
    return copy;
}

void KxTexture2DExtensions::ReplaceColor(engine::Texture2D& texture, const engine::Color& color,
                                         const engine::Color& replacement) {
    // Comparing packed values makes colours match when they round to the same bytes, and alpha
    // must match too.
    const uint32_t from = Pack(color), to = Pack(replacement);
    for (int y = 0; y < texture.height(); ++y)
        for (int x = 0; x < texture.width(); ++x)
            if (texture.GetPixel32(x, y) == from)
                texture.SetPixel32(x, y, to);
    texture.MarkChanged();
}

std::shared_ptr<engine::Sprite> KxSpriteExtensions::Duplicate(const engine::Sprite& sprite) {
    if (!sprite.texture())
        return nullptr;
    auto texture = KxTexture2DExtensions::Duplicate(*sprite.texture());
    const engine::Rect whole{0.f, 0.f, static_cast<float>(texture->width()),
                             static_cast<float>(texture->height())};
    // Name and pixels per unit carry over; the source's own rectangle and pivot do not.
    return std::make_shared<engine::Sprite>(sprite.name(), texture, whole, engine::Vector2(0.5f, 0.5f),
                                            sprite.pixelsPerUnit());
}
