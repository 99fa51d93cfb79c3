/*
 * Builds the projection matrix from the camera's public settings and pixel viewport, and registers
 * those settings for reflection.
 */
#include "engine/ui/BasicUiCamera.h"

#include "engine/assets/Reflection.h"

namespace engine {

Matrix4x4 BasicUiCamera::projectionMatrix() const {
    // A viewport without height takes an aspect of 1, which avoids dividing by zero. The default
    // 1248 by 2688 gives about 0.46, so an orthographic size of 5 shows about 2.3 units to either
    // side.
    const float aspect = pixelRect_.height != 0.f ? pixelRect_.width / pixelRect_.height : 1.f;
    if (orthographic) {
        const float h = orthographicSize;
        return Matrix4x4::Ortho(-h * aspect, h * aspect, -h, h, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

void BasicUiCamera::Register(TypeRegistry& r) {
    r.Component<BasicUiCamera>("BasicUiCamera")
        .Field("fieldOfView", &BasicUiCamera::fieldOfView)
        .Field("orthographic", &BasicUiCamera::orthographic)
        .Field("orthographicSize", &BasicUiCamera::orthographicSize)
        .Field("nearClipPlane", &BasicUiCamera::nearClipPlane)
        .Field("farClipPlane", &BasicUiCamera::farClipPlane)
        .Property("pixelRect", &BasicUiCamera::pixelRect, &BasicUiCamera::SetPixelRect);
}

} // namespace engine
