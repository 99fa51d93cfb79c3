#pragma once

namespace engine {
class RectTransform;
}

// The maker's helpers on UI rectangles: each edge as a distance from the parent's matching edge.
struct KxRectTransformExtensions {
    // offsetMin.x = left.
    static void SetLeft(engine::RectTransform& rect, float left);
    // offsetMax.x = -right.
    static void SetRight(engine::RectTransform& rect, float right);
    // offsetMax.y = -top.
    static void SetTop(engine::RectTransform& rect, float top);
    // offsetMin.y = bottom.
    static void SetBottom(engine::RectTransform& rect, float bottom);
};
