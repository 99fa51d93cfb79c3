#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/Texture2D.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"

#include <memory>
#include <string>

namespace engine {

// A region of a texture drawn by UI images and sprite renderers. A PNG loads as one sprite over
// the whole texture, pivot at the centre, 100 pixels per unit; its import data (X.import.json
// beside X.png, see engine/assets/README.md) may give it a nine-slice border.
class Sprite final : public Asset {
public:
    // A sprite over `rect` (in pixels) of `texture`; pivot is relative to the rect (0.5, 0.5 = centre).
    Sprite(std::string name, std::shared_ptr<Texture2D> texture, const Rect& rect,
           const Vector2& pivot = Vector2(0.5f, 0.5f), float pixelsPerUnit = 100.f);
    // A sprite over the whole of `texture`, named after it.
    explicit Sprite(std::shared_ptr<Texture2D> texture);

    // The texture the sprite reads from.
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    // The region of the texture, in pixels.
    const Rect& rect() const { return rect_; }
    // The pivot relative to the rect.
    const Vector2& pivot() const { return pivot_; }
    // Pixels per world unit.
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // Width of the region in pixels.
    float width() const { return rect_.width; }
    // Height of the region in pixels.
    float height() const { return rect_.height; }

    // The nine-slice border in pixels: x left, y bottom, z right, w top (all 0: none).
    const Vector4& border() const { return border_; }
    // Sets the border; each side is clamped to 0 and the sides to the region's size.
    void SetBorder(const Vector4& border);

    // Extensions tried when loading by path.
    static constexpr const char* kExtensions[] = {".png"};

private:
    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    Vector2 pivot_;
    float pixelsPerUnit_ = 100.f;
    Vector4 border_;
};

} // namespace engine
