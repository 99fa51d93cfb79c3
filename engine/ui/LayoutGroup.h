#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/TextAnchor.h"

#include <vector>

namespace engine {

class TypeRegistry;

class RectTransform;

// Base of the layout groups: arranges the active children that do not ignore layout, inside the
// padding, aligned by `childAlignment`; reports the sizes it needs to its own parent.
class LayoutGroup : public Behaviour, public ILayoutElement {
public:
    // Space kept free inside the edges.
    RectOffset padding;
    // Where children sit when they do not fill the group.
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Places the children along x (after widths were calculated).
    virtual void SetLayoutHorizontal() = 0;
    // Places the children along y.
    virtual void SetLayoutVertical() = 0;

    float minWidth() const override { return totalMin_[0]; }
    float preferredWidth() const override { return totalPreferred_[0]; }
    float flexibleWidth() const override { return totalFlexible_[0]; }
    float minHeight() const override { return totalMin_[1]; }
    float preferredHeight() const override { return totalPreferred_[1]; }
    float flexibleHeight() const override { return totalFlexible_[1]; }
    void CalculateLayoutInputHorizontal() override;
    void AppendLayoutState(std::vector<uint64_t>& out) const override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

protected:
    LayoutGroup() = default;

    // The children arranged this pass.
    const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }
    // Collects rectChildren (the horizontal pass starts with it).
    void CollectChildren();
    // Alignment along an axis: 0 start (left / top), 0.5 middle, 1 end.
    float AlignmentOnAxis(int axis) const;
    // Offset of the first child for content of `requiredSpaceWithoutPadding` along `axis`.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // Anchors the child to the top-left and places it at `pos` from the padding edge with `size`.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
    // Same, keeping the child's own size.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos);
    void SetTotals(int axis, float min, float preferred, float flexible);
    // The group's own rectangle.
    RectTransform& rectTransform() const;

private:
    std::vector<RectTransform*> rectChildren_; // valid only during one rebuild
    float totalMin_[2] = {0.f, 0.f};
    float totalPreferred_[2] = {0.f, 0.f};
    float totalFlexible_[2] = {0.f, 0.f};
};

} // namespace engine
