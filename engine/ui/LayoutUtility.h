#pragma once

namespace engine {

class GameObject;
class RectTransform;

// Reads the sizes layouts use from the enabled size sources on an object (see ILayoutElement).
class LayoutUtility {
public:
    // Smallest size along axis 0 (width) or 1 (height).
    static float GetMinSize(const RectTransform& rect, int axis);
    // Preferred size (never below the minimum).
    static float GetPreferredSize(const RectTransform& rect, int axis);
    // Share of extra space.
    static float GetFlexibleSize(const RectTransform& rect, int axis);
    static float GetMinWidth(const RectTransform& rect) { return GetMinSize(rect, 0); }
    static float GetMinHeight(const RectTransform& rect) { return GetMinSize(rect, 1); }
    static float GetPreferredWidth(const RectTransform& rect) { return GetPreferredSize(rect, 0); }
    static float GetPreferredHeight(const RectTransform& rect) { return GetPreferredSize(rect, 1); }
    static float GetFlexibleWidth(const RectTransform& rect) { return GetFlexibleSize(rect, 0); }
    static float GetFlexibleHeight(const RectTransform& rect) { return GetFlexibleSize(rect, 1); }
    // True when an enabled LayoutElement on the object ignores layout.
    static bool IgnoresLayout(const GameObject& go);
};

} // namespace engine
