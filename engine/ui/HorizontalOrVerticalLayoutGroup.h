#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

class TypeRegistry;

// Lays children out in a row or a column: fixed sizes when it does not control them, else min,
// preferred and flexible sizes shared out along the main axis and fitted across the other.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    // Gap between neighbours.
    float spacing = 0.f;
    // Children get a flexible share of at least 1 along that axis.
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    // The group sets the children's size along that axis (else it only positions them).
    bool childControlWidth = true;
    bool childControlHeight = true;

    void AppendLayoutState(std::vector<uint64_t>& out) const override {
        LayoutGroup::AppendLayoutState(out);
        out.insert(out.end(), {LayoutWord(spacing), childForceExpandWidth, childForceExpandHeight,
                               childControlWidth, childControlHeight});
    }

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

protected:
    HorizontalOrVerticalLayoutGroup() = default;

    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min,
                       float& preferred, float& flexible) const;
};

} // namespace engine
