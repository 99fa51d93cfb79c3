/*
 * Shares one layout algorithm between rows and columns, run for one axis at a time. CalcAlongAxis
 * turns the children's sizes into the group's min, preferred and flexible totals;
 * SetChildrenAlongAxis reads those totals back to share out the actual size, so it must run after
 * the calculation for the same axis. Both go through GetChildSizes, which keeps measuring and
 * placing in agreement on each child.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include "engine/assets/Reflection.h"
#include "engine/math/Mathf.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

// An uncontrolled child reports its sizeDelta as both min and preferred. Force expand still raises
// its flexible share to 1, which widens the cell around it, not the child itself.
void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
    if (!controlSize) {
        min = child.sizeDelta()[axis];
        preferred = min;
        flexible = 0.f;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    if (forceExpand)
        flexible = std::max(flexible, 1.f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float combinedPadding = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = combinedPadding;
    float totalPreferred = combinedPadding;
    float totalFlexible = 0.f;
    // True across the layout direction: a row (isVertical false) gives false for axis 0 and true
    // for axis 1, and a column the reverse.
    const bool alongOtherAxis = isVertical != (axis == 1);
    const auto& children = rectChildren();
    for (const RectTransform* child : children) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        // Across, the largest child decides; along, sizes add up. Children preferring 50 and 80
        // with padding 20 and spacing 10 give 100 across and 20 + 60 + 90 - 10 = 160 along.
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // Every child added a gap, but none follows the last one; an empty group added none.
    if (!alongOtherAxis && !children.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetTotals(axis, totalMin, totalPreferred, totalFlexible);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const float size = rectTransform().rect().size()[axis];
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float alignmentOnAxis = AlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical != (axis == 1);
    const auto& children = rectChildren();
    if (alongOtherAxis) {
        const float innerSize =
            size - static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
        for (RectTransform* child : children) {
            float min, preferred, flexible;
            GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
            // With 90 inside the padding, an inflexible child preferring 50 stays at 50, while a
            // flexible one with a smaller min takes the 90.
            const float required = Mathf::Clamp(innerSize, min, flexible > 0.f ? size : preferred);
            const float start = GetStartOffset(axis, required);
            if (controlSize) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                // Splits the slack between cell and child by alignment: a child of 50 in a cell of
                // 90 at 0.5 moves by 20.
                const float offsetInCell = (required - child->sizeDelta()[axis]) * alignmentOnAxis;
                SetChildAlongAxis(*child, axis, start + offsetInCell);
            }
        }
        return;
    }
    float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float itemFlexibleMultiplier = 0.f;
    const float totalPreferred = axis == 0 ? preferredWidth() : preferredHeight();
    const float totalMin = axis == 0 ? minWidth() : minHeight();
    const float totalFlexible = axis == 0 ? flexibleWidth() : flexibleHeight();
    const float surplus = size - totalPreferred;
    // Extra space goes to flexible children in proportion: size 300 with 200 preferred and a
    // flexible total of 2 gives 50 per unit. With a flexible total of 0 the children move as a
    // block to the aligned start instead.
    if (surplus > 0.f) {
        if (totalFlexible == 0.f)
            pos = GetStartOffset(axis, totalPreferred - static_cast<float>(axis == 0 ? padding.horizontal()
                                                                                     : padding.vertical()));
        else if (totalFlexible > 0.f)
            itemFlexibleMultiplier = surplus / totalFlexible;
    }
    float minMaxLerp = 0.f;
    // Below the preferred total, children move from min towards preferred by one shared fraction:
    // size 150 between totals 100 and 200 gives 0.5, so a child of 40 to 80 gets 60. Equal totals
    // would divide by zero.
    if (totalMin != totalPreferred)
        minMaxLerp = Mathf::Clamp01((size - totalMin) / (totalPreferred - totalMin));
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        float childSize = min + (preferred - min) * minMaxLerp;
        childSize += flexible * itemFlexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            const float offsetInCell = (childSize - child->sizeDelta()[axis]) * alignmentOnAxis;
            SetChildAlongAxis(*child, axis, pos + offsetInCell);
        }
        // Steps by the cell, not the child's own size, so uncontrolled children keep their share
        // of the space.
        pos += childSize + spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::Register(TypeRegistry& r) {
    r.Component<HorizontalOrVerticalLayoutGroup>("HorizontalOrVerticalLayoutGroup")
        .Base<LayoutGroup>()
        .Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
        .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight)
        .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
        .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
}

} // namespace engine
