#include "engine/ui/BasicUiCamera.h"

namespace engine {

Matrix4x4 BasicUiCamera::projectionMatrix() const {
    const float aspect = pixelRect_.height != 0.f ? pixelRect_.width / pixelRect_.height : 1.f;
    if (orthographic) {
        const float h = orthographicSize;
        return Matrix4x4::Ortho(-h * aspect, h * aspect, -h, h, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

} // namespace engine
