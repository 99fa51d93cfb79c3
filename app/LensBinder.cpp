/*
 * Scans the cameras each frame and adds a CameraLens where there is a CameraBrain but no
 * LensTarget yet; that second test keeps later frames from adding another.
 */
#include "app/LensBinder.h"

#include "app/CameraLens.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VirtualCamera.h"

namespace app {

void LensBinder::PreUpdate() {
    for (engine::Camera* camera : engine::RenderSystem::Of(engine_).Cameras()) {
        engine::GameObject& go = camera->gameObject();
        if (go.GetComponent<engine::CameraBrain>() && !go.GetComponent<engine::LensTarget>())
            go.AddComponent<CameraLens>();
    }
}

} // namespace app
