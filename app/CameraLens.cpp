#include "app/CameraLens.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

#include <cmath>

namespace app {

float CameraLens::fieldOfView() const {
    const engine::Camera* camera = GetComponent<engine::Camera>();
    return camera ? camera->fieldOfView : 60.f;
}

void CameraLens::SetFieldOfView(float degrees) {
    // A lens blend can produce a bad value; the camera keeps its last good one.
    if (engine::Camera* camera = GetComponent<engine::Camera>();
        camera && std::isfinite(degrees) && degrees > 0.f)
        camera->fieldOfView = std::fmin(degrees, 179.f);
}

float CameraLens::aspect() const {
    const engine::Camera* camera = GetComponent<engine::Camera>();
    return camera ? camera->aspect() : 0.f;
}

} // namespace app
