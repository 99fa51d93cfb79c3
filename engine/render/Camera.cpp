/*
 * Derives a camera's projection and point conversions from its public settings on demand.
 * TargetSize picks the texture or the screen, pixelRect scales the normalised rect by it, and
 * aspect, projection and viewport conversions build on that. Nothing is cached, so a resized
 * target or changed field shows in the next call. Cameras become findable through main and
 * allCameras by registering with the current engine's render system.
 */
#include "engine/render/Camera.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"

#include <algorithm>

namespace engine {

// Takes the first match in the render system's order, regardless of depth.
Camera* Camera::main() {
    Engine* e = Engine::Current();
    if (!e)
        return nullptr;
    for (Camera* c : RenderSystem::Of(*e).Cameras())
        if (c->CompareTag("MainCamera"))
            return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    Engine* e = Engine::Current();
    if (!e)
        return {};
    // Sorts a copy, leaving the render system's list untouched; the stable sort keeps cameras of
    // equal depth in that list's order.
    std::vector<Camera*> out = RenderSystem::Of(*e).Cameras();
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

Vector2 Camera::TargetSize() const {
    if (targetTexture)
        return {static_cast<float>(targetTexture->width()), static_cast<float>(targetTexture->height())};
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

Rect Camera::pixelRect() const {
    const Vector2 size = TargetSize();
    // Clamped to the target like the engine does with rects that leave [0, 1].
    const float x0 = std::clamp(rect.x, 0.f, 1.f), y0 = std::clamp(rect.y, 0.f, 1.f);
    // Clamping the edges rather than the size crops a rect instead of shifting it: x = -0.25 with
    // width 1 spans 0 to 0.75, or 600 pixels of an 800-pixel target.
    const float x1 = std::clamp(rect.x + rect.width, 0.f, 1.f),
                y1 = std::clamp(rect.y + rect.height, 0.f, 1.f);
    return {x0 * size.x, y0 * size.y, (x1 - x0) * size.x, (y1 - y0) * size.y};
}

int Camera::pixelWidth() const {
    // Adding a half before truncating rounds to the nearest pixel.
    return static_cast<int>(pixelRect().width + 0.5f);
}
int Camera::pixelHeight() const {
    return static_cast<int>(pixelRect().height + 0.5f);
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    // An empty viewport yields 1, which avoids a division by zero and keeps the projection finite.
    return r.height > 0.f ? r.width / r.height : 1.f;
}

Matrix4x4 Camera::projectionMatrix() const {
    // The near plane is kept above zero and the far plane beyond it, since the projection divides
    // by their difference.
    const float n = std::max(nearClipPlane, 1e-4f);
    const float f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        // The size is half the height, so 5 at an aspect of 2 shows 20 by 10 units.
        const float h = orthographicSize, w = h * aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, n, f);
    }
    // The tangent of half the angle would be zero at 0 degrees and unbounded at 180, so both ends
    // are cut off.
    return Matrix4x4::Perspective(std::clamp(fieldOfView, 1e-3f, 179.f), aspect(), n, f);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    return ScreenToViewportPoint(WorldToScreenPoint(world));
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    // An empty viewport gives 0 on that axis instead of dividing by zero; z passes through
    // unchanged.
    const Rect r = pixelRect();
    return {r.width != 0.f ? (screen.x - r.x) / r.width : 0.f,
            r.height != 0.f ? (screen.y - r.y) / r.height : 0.f, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    const Rect r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    return ScreenToWorldPoint(ViewportToScreenPoint(viewport));
}

// Only x and y matter; the viewport point's z is dropped.
Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    const Vector3 s = ViewportToScreenPoint(viewport);
    return UiCamera::ScreenPointToRay(Vector2(s.x, s.y));
}

// A newly added setting must be listed here by hand. The tag and enabled state are not copied, so
// a copy of the main camera does not become "MainCamera" through this call.
void Camera::CopyFrom(const Camera& other) {
    if (&other == this)
        return;
    fieldOfView = other.fieldOfView;
    nearClipPlane = other.nearClipPlane;
    farClipPlane = other.farClipPlane;
    orthographic = other.orthographic;
    orthographicSize = other.orthographicSize;
    rect = other.rect;
    clearFlags = other.clearFlags;
    backgroundColor = other.backgroundColor;
    cullingMask = other.cullingMask;
    depth = other.depth;
    useOcclusionCulling = other.useOcclusionCulling;
    renderPostProcessing = other.renderPostProcessing;
    renderShadows = other.renderShadows;
    // Both cameras then share one texture, not a duplicate.
    targetTexture = other.targetTexture;
    // Copies the world pose, so the two cameras may have different parents.
    transform().SetPositionAndRotation(other.transform().position(), other.transform().rotation());
    gameObject().SetLayer(other.gameObject().layer());
}

void Camera::OnEnable() {
    if (Engine* e = Engine::Current())
        RenderSystem::Of(*e).Register(this);
}

// targetTexture is not declared here, so it has to be assigned at run time.
void Camera::Register(TypeRegistry& r) {
    r.Component<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("rect", &Camera::rect)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("depth", &Camera::depth)
        .Field("useOcclusionCulling", &Camera::useOcclusionCulling)
        .Field("renderPostProcessing", &Camera::renderPostProcessing)
        .Field("renderShadows", &Camera::renderShadows);
}

} // namespace engine
