#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class RectTransform;
class UiCamera;

// Conversions between screen pixels and UI rectangles. A null camera means a screen-space overlay
// (world units are pixels, looking along +Z).
class RectTransformUtility {
public:
    // The screen point projected onto the rectangle's plane, in its local space; false when the
    // plane is not hit (edge-on or behind the camera).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   const UiCamera* camera, Vector2& localPoint);
    // The screen point projected onto the rectangle's plane, in world space.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   const UiCamera* camera, Vector3& worldPoint);
    // True when the screen point falls inside the rectangle.
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                             const UiCamera* camera);
    // A world point in screen pixels (overlay: its x and y).
    static Vector2 WorldToScreenPoint(const UiCamera* camera, const Vector3& worldPoint);
    // The world point under the middle of the screen on the rectangle's plane.
    static bool ScreenCenterToWorldPointInRectangle(const RectTransform& rect, const UiCamera* camera,
                                                    Vector3& worldPoint);
};

} // namespace engine
