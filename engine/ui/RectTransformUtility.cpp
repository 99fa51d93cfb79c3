/*
 * Casts a ray through a screen point onto a rectangle's plane and, where needed, moves the hit
 * into local space to compare it with rect(). The world conversion does the work; the local,
 * containment and screen-centre functions build on it. Point outputs are zeroed first, so a false
 * return leaves zero and not an old value.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/core/Transform.h"
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiScreen.h"

#include <cmath>

namespace engine {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const UiCamera* camera, Vector3& worldPoint) {
    worldPoint = Vector3::Zero();
    const Transform& t = rect.transform();
    rect.Sync();
    // Without a camera the ray starts at z -100000 above the pixel and runs along +Z, so a canvas
    // plane at z 0 is met at distance 100000.
    const Ray ray = camera ? camera->ScreenPointToRay(screenPoint)
                           : Ray(Vector3(screenPoint.x, screenPoint.y, -100000.f), Vector3::Forward());
    const Vector3 normal = t.rotation() * Vector3::Back();
    const Plane plane(normal, t.position());
    // Near zero means the plane is edge-on and the division below would blow up. The sign is
    // ignored, so a rectangle facing away can still be hit.
    const float facing = Vector3::Dot(ray.direction, plane.normal);
    if (std::fabs(facing) < 1e-6f)
        return false;
    // Solves dot(normal, point) + distance = 0 along the ray; a negative result puts the plane
    // behind the ray's origin.
    const float enter = -(Vector3::Dot(plane.normal, ray.origin) + plane.distance) / facing;
    if (enter < 0.f)
        return false;
    worldPoint = ray.GetPoint(enter);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const UiCamera* camera, Vector2& localPoint) {
    localPoint = Vector2::Zero();
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world))
        return false;
    const Vector3 local = rect.transform().InverseTransformPoint(world);
    localPoint = {local.x, local.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                        const UiCamera* camera) {
    // A rectangle scaled flat covers no point (its inverse transform would map every point inside).
    const Vector3 scale = rect.transform().lossyScale();
    if (std::fabs(scale.x) < 1e-6f || std::fabs(scale.y) < 1e-6f)
        return false;
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local))
        return false;
    const Rect r = rect.rect();
    // Inclusive on every edge so a tap on a border still counts.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

Vector2 RectTransformUtility::WorldToScreenPoint(const UiCamera* camera, const Vector3& worldPoint) {
    if (!camera)
        return {worldPoint.x, worldPoint.y};
    const Vector3 s = camera->WorldToScreenPoint(worldPoint);
    return {s.x, s.y};
}

// With a camera the middle is that of its own pixel rectangle, which need not be the middle of the
// whole screen.
bool RectTransformUtility::ScreenCenterToWorldPointInRectangle(const RectTransform& rect,
                                                               const UiCamera* camera, Vector3& worldPoint) {
    const Vector2 centre = camera ? camera->pixelRect().center() : UiScreen::center();
    return ScreenPointToWorldPointInRectangle(rect, centre, camera, worldPoint);
}

} // namespace engine
