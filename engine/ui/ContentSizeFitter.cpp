/*
 * Resizes a rectangle to the size its content reports. Both layout calls go through Fit, which
 * handles one axis at a time (0 for width, 1 for height) and leaves an unconstrained axis
 * untouched.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/assets/Reflection.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ContentSizeFitter::SetLayoutHorizontal() {
    Fit(0);
}

void ContentSizeFitter::SetLayoutVertical() {
    Fit(1);
}

void ContentSizeFitter::Fit(int axis) {
    const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    auto* rt = GetComponent<RectTransform>();
    if (!rt || mode == FitMode::Unconstrained)
        return;
    // Unconstrained has already returned, so whatever is not MinSize here is PreferredSize.
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis)
                                                : LayoutUtility::GetPreferredSize(*rt, axis);
    rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical,
                                  size);
}

void ContentSizeFitter::Register(TypeRegistry& r) {
    r.Component<ContentSizeFitter>("ContentSizeFitter")
        .Field("horizontalFit", &ContentSizeFitter::horizontalFit)
        .Field("verticalFit", &ContentSizeFitter::verticalFit);
}

} // namespace engine
