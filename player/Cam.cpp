#include "player/Cam.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace Karvex {

void Cam::Reset(const engine::Vector3& /*mapCameraOffset*/) {}

void Cam::Follow(engine::Transform* /*target*/) {}

void Cam::TweenBaseFieldOfView(float /*value*/, float /*duration*/) {}

void Cam::SetBaseFieldOfView(float /*value*/) {}

void Cam::SetSpeedFeedback(float /*speed*/, float /*normalSpeed*/, const engine::Vector3& /*direction*/) {}

engine::Transform& Cam::cameraTransform() const {
    return kxCamera ? kxCamera->transform() : transform();
}

void Cam::Register(engine::TypeRegistry& r) {
    r.Component<Cam>("Cam").Field("kxCamera", &Cam::kxCamera);
}

} // namespace Karvex
