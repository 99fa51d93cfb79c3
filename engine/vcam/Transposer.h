#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/vcam/BindingMode.h"

namespace engine {

class TypeRegistry;

// Body stage of a virtual camera: keeps the camera at the follow target plus an offset, damped
// per axis of the binding frame.
class Transposer : public Component {
public:
    // Frame of the offset.
    BindingMode bindingMode = BindingMode::LockToTargetWithWorldUp;
    // Camera position relative to the follow target, in the binding frame.
    Vector3 followOffset{0.f, 0.f, -10.f};
    // Seconds to close 99% of a gap along each axis of the binding frame (0: stick).
    float xDamping = 1.f;
    float yDamping = 1.f;
    float zDamping = 1.f;

    // Where the camera would be with no damping.
    Vector3 DesiredPosition(const Transform& follow) const;
    // The camera position after a step of `deltaTime` from `current`; `snap` skips the damping.
    Vector3 Step(Vector3 current, const Transform& follow, float deltaTime, bool snap) const;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);
};

} // namespace engine
