#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"

#include <memory>

namespace engine {

class Sprite;
class TypeRegistry;

// A sprite (or plain colour) drawn over the rectangle: simple, sliced, tiled, or filled
// (horizontally, vertically or radially from an origin, by `fillAmount`). Sliced and tiled use
// the sprite's border: sliced keeps the corners unscaled, stretches the edges along one axis and
// fills the centre; tiled repeats the centre and edges at the sprite's size. A rectangle smaller
// than the borders shrinks them in proportion; a sliced sprite without a border draws as simple.
class Image final : public Graphic, public ILayoutElement {
public:
    // How the sprite covers the rectangle.
    enum class Type { Simple, Sliced, Tiled, Filled };
    // How a filled image grows.
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // Fill origins. Horizontal: Left, Right. Vertical: Bottom, Top. Radial90: corners
    // BottomLeft, TopLeft, TopRight, BottomRight. Radial180 and Radial360: Bottom, Left, Top, Right.
    enum class OriginHorizontal { Left, Right };
    enum class OriginVertical { Bottom, Top };
    enum class Origin90 { BottomLeft, TopLeft, TopRight, BottomRight };
    enum class Origin180 { Bottom, Left, Top, Right };
    enum class Origin360 { Bottom, Right, Top, Left };

    Image() = default;

    // The sprite drawn (nullptr: plain colour).
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    // How the sprite covers the rectangle.
    Type type() const { return type_; }
    void SetType(Type t);
    // How a filled image grows.
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m);
    // Where the fill starts (read with the Origin enum of the method).
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin);
    // How much is filled, 0..1.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    // Radial fills turn clockwise.
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool clockwise);
    // Keeps the sprite's aspect ratio inside the rectangle (simple and filled).
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool preserve);
    // Sliced and tiled: draw the centre (default true).
    bool fillCenter() const { return fillCenter_; }
    void SetFillCenter(bool fill);

    // The sprite's size in pixels (0 without sprite): its preferred layout size.
    float preferredWidth() const override;
    float preferredHeight() const override;
    float minWidth() const override { return 0.f; }
    float minHeight() const override { return 0.f; }
    void AppendLayoutState(std::vector<uint64_t>& out) const override { out.push_back(spriteVersion_); }

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

protected:
    void PopulateMesh(VertexHelper& vh) const override;

private:
    Rect DrawingRect() const;
    void PopulateNineSlice(VertexHelper& vh, const Rect& r, const Rect& uv, const Color& c) const;

    std::shared_ptr<Sprite> sprite_;
    uint64_t spriteVersion_ = 0; // bumped by SetSprite: the sprite gives the preferred size
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    float fillAmount_ = 1.f;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
    bool fillCenter_ = true;
};

} // namespace engine
