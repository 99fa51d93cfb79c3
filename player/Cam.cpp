#include "player/Cam.h"

#include "engine/assets/Reflection.h"

namespace Karvex {

void Cam::Reset(const engine::Vector3& /*mapCameraOffset*/) {}

void Cam::Follow(engine::Transform* /*target*/) {}

void Cam::TweenBaseFieldOfView(float /*value*/, float /*duration*/) {}

void Cam::Register(engine::TypeRegistry& r) {
    r.Component<Cam>("Cam");
}

} // namespace Karvex
