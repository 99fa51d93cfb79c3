/*
 * Sets up sprites as texture regions and keeps their scale and nine-slice border within usable
 * values.
 */
#include "engine/assets/Sprite.h"

#include <algorithm>

namespace engine {

// A scale of zero or less falls back to 100 pixels per unit.
Sprite::Sprite(std::string name, std::shared_ptr<Texture2D> texture, const Rect& rect, const Vector2& pivot,
               float pixelsPerUnit)
    : Asset(std::move(name)), texture_(std::move(texture)), rect_(rect), pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit > 0.f ? pixelsPerUnit : 100.f) {}

// A null texture gives an unnamed sprite with an empty region.
Sprite::Sprite(std::shared_ptr<Texture2D> texture)
    : Sprite(texture ? texture->name() : std::string(), texture,
             texture
                 ? Rect(0.f, 0.f, static_cast<float>(texture->width()), static_cast<float>(texture->height()))
                 : Rect(0.f, 0.f, 0.f, 0.f)) {}

void Sprite::SetBorder(const Vector4& border) {
    // Left and bottom are fixed first, and the opposite sides get what remains: in a region 10
    // wide, left 7 and right 5 become 7 and 3.
    const float l = std::clamp(border.x, 0.f, rect_.width);
    const float b = std::clamp(border.y, 0.f, rect_.height);
    border_ = {l, b, std::clamp(border.z, 0.f, rect_.width - l), std::clamp(border.w, 0.f, rect_.height - b)};
}

} // namespace engine
