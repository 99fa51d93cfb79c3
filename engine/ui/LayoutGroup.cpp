/*
 * Gives concrete layout groups their shared parts: the list of children to arrange, the alignment
 * arithmetic, the placing of one child and the totals reported upwards. The horizontal calculation
 * refreshes the child list, which the later steps of the same pass reuse. Derived groups store
 * their results with SetTotals, and the size getters return them.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform& LayoutGroup::rectTransform() const {
    auto* rt = GetComponent<RectTransform>();
    if (!rt)
        rt = gameObject().AddComponent<RectTransform>();
    return *rt;
}

void LayoutGroup::CollectChildren() {
    // The list holds raw pointers, so it is rebuilt from the current children on each horizontal
    // calculation.
    rectChildren_.clear();
    for (Transform* child : transform().children()) {
        GameObject& go = child->gameObject();
        if (!go.activeSelf())
            continue;
        auto* rt = go.GetComponent<RectTransform>();
        if (!rt || LayoutUtility::IgnoresLayout(go))
            continue;
        rectChildren_.push_back(rt);
    }
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    CollectChildren();
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    // The anchor value is read as a cell in rows of three: value 5 gives column 2 and row 1, so 1
    // along x and 0.5 along y.
    const int a = static_cast<int>(childAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required = requiredSpaceWithoutPadding +
                           static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    const float available = axis == 0 ? rectTransform().rect().width : rectTransform().rect().height;
    // With width 200, padding 10 on both sides and content 100, the surplus is 80; centred content
    // starts at 10 + 40 = 50. Content that is too large makes the surplus negative, so centre or
    // end alignment moves the start back past the padding.
    const float surplus = available - required;
    return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    Vector2 amin = child.anchorMin();
    Vector2 amax = child.anchorMax();
    Vector2 sd = child.sizeDelta();
    Vector2 ap = child.anchoredPosition();
    const Vector2 pivot = child.pivot();
    if (axis == 0) {
        // Both anchors on one edge make sizeDelta the actual size, independent of the parent's
        // width.
        amin.x = amax.x = 0.f;
        sd.x = size;
        // The anchored position refers to the pivot: pos 10, size 100 and pivot 0.5 give 60.
        ap.x = pos + size * pivot.x;
    } else {
        amin.y = amax.y = 1.f;
        sd.y = size;
        // The y axis points up while `pos` counts down from the top: pos 10, size 40 and pivot 0.5
        // give -10 - 20 = -30.
        ap.y = -pos - size * (1.f - pivot.y);
    }
    if (amin != child.anchorMin())
        child.SetAnchorMin(amin);
    if (amax != child.anchorMax())
        child.SetAnchorMax(amax);
    child.SetSizeDelta(sd);
    child.SetAnchoredPosition(ap);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
    SetChildAlongAxis(child, axis, pos, child.sizeDelta()[axis]);
}

void LayoutGroup::SetTotals(int axis, float min, float preferred, float flexible) {
    // Index 0 holds the horizontal totals and index 1 the vertical ones.
    totalMin_[axis] = min;
    totalPreferred_[axis] = preferred;
    totalFlexible_[axis] = flexible;
}

void LayoutGroup::AppendLayoutState(std::vector<uint64_t>& out) const {
    out.insert(out.end(), {static_cast<uint64_t>(padding.left), static_cast<uint64_t>(padding.right),
                           static_cast<uint64_t>(padding.top), static_cast<uint64_t>(padding.bottom),
                           static_cast<uint64_t>(childAlignment)});
}

void LayoutGroup::Register(TypeRegistry& r) {
    r.Component<LayoutGroup>("LayoutGroup")
        .Field("padding", &LayoutGroup::padding)
        .Field("childAlignment", &LayoutGroup::childAlignment);
}

} // namespace engine
