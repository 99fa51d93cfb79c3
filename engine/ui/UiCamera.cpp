/*
 * Converts between world space and screen pixels using the projection and viewport that a derived
 * camera supplies. World to screen goes through view, clip and normalised coordinates; the way
 * back inverts the combined matrix and unprojects one point on the near plane and one on the far
 * plane. Matrices are computed on each call, so nothing is cached here.
 */
#include "engine/ui/UiCamera.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector4.h"

namespace engine {

namespace {

// Maps viewport pixels to [-1, 1]: in a viewport from 0 to 800, x = 600 gives 0.5. An empty
// viewport divides by 1 instead of 0.
Vector2 ToNdc(const Rect& viewport, const Vector2& screen) {
    const float w = viewport.width != 0.f ? viewport.width : 1.f;
    const float h = viewport.height != 0.f ? viewport.height : 1.f;
    return {(screen.x - viewport.x) / w * 2.f - 1.f, (screen.y - viewport.y) / h * 2.f - 1.f};
}

// The division by w undoes the perspective; a w of 0 is replaced by 1 to avoid dividing by zero.
Vector3 Unproject(const Matrix4x4& inverseViewProjection, float x, float y, float z) {
    const Vector4 p = inverseViewProjection * Vector4(x, y, z, 1.f);
    const float w = p.w != 0.f ? p.w : 1.f;
    return {p.x / w, p.y / w, p.z / w};
}

} // namespace

Matrix4x4 UiCamera::worldToCameraMatrix() const {
    // The Z flip comes after the move into local space, turning the camera's +Z forward into the
    // -Z the projection expects.
    return Matrix4x4::Scale(Vector3(1.f, 1.f, -1.f)) * transform().worldToLocalMatrix();
}

Vector3 UiCamera::WorldToScreenPoint(const Vector3& world) const {
    const Matrix4x4 view = worldToCameraMatrix();
    const Vector3 v = view.MultiplyPoint3x4(world);
    const Vector4 clip = projectionMatrix() * Vector4(v.x, v.y, v.z, 1.f);
    const float w = clip.w != 0.f ? clip.w : 1e-6f;
    const Rect r = pixelRect();
    // View space looks down -Z, so negating v.z gives a positive depth in front of the camera.
    return {r.x + (clip.x / w + 1.f) * 0.5f * r.width, r.y + (clip.y / w + 1.f) * 0.5f * r.height, -v.z};
}

Vector3 UiCamera::ScreenToWorldPoint(const Vector3& screen) const {
    const Matrix4x4 inv = (projectionMatrix() * worldToCameraMatrix()).Inverse();
    const Vector2 ndc = ToNdc(pixelRect(), {screen.x, screen.y});
    const Vector3 nearP = Unproject(inv, ndc.x, ndc.y, -1.f);
    const Vector3 farP = Unproject(inv, ndc.x, ndc.y, 1.f);
    // Depth is measured along the camera's forward, so walk the ray until it reaches screen.z.
    const Vector3 origin = transform().position();
    const Vector3 forward = transform().forward();
    const float d0 = Vector3::Dot(nearP - origin, forward);
    const float d1 = Vector3::Dot(farP - origin, forward);
    // Both points lie at the same depth, so the division below would be by zero.
    if (d1 == d0)
        return nearP;
    // With depths 1 and 101, a screen.z of 11 gives t = 0.1. t is not clamped, so depths outside
    // the near and far planes extrapolate along the same line.
    const float t = (screen.z - d0) / (d1 - d0);
    return nearP + (farP - nearP) * t;
}

Ray UiCamera::ScreenPointToRay(const Vector2& screen) const {
    const Matrix4x4 inv = (projectionMatrix() * worldToCameraMatrix()).Inverse();
    const Vector2 ndc = ToNdc(pixelRect(), screen);
    const Vector3 nearP = Unproject(inv, ndc.x, ndc.y, -1.f);
    const Vector3 farP = Unproject(inv, ndc.x, ndc.y, 1.f);
    return Ray(nearP, farP - nearP);
}

void UiCamera::Register(TypeRegistry& r) {
    r.Component<UiCamera>("UiCamera");
}

} // namespace engine
