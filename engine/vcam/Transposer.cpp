/*
 * Places a camera at an offset from its follow target, either at once or damped. BindingFrame
 * picks the axes in which both the offset and the damping are expressed. Step holds no state of
 * its own: the caller passes in the current position and keeps the result.
 */
#include "engine/vcam/Transposer.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/vcam/Damper.h"

namespace engine {

namespace {
Quaternion BindingFrame(BindingMode mode, const Transform& follow) {
    switch (mode) {
    case BindingMode::WorldSpace:
        return Quaternion::Identity();
    case BindingMode::LockToTarget:
        return follow.rotation();
    case BindingMode::LockToTargetWithWorldUp:
        // Only the heading is kept, so a target that pitches or rolls does not swing the camera up
        // or sideways.
        return Quaternion::Euler(0.f, follow.eulerAngles().y, 0.f);
    }
    return Quaternion::Identity();
}
} // namespace

Vector3 Transposer::DesiredPosition(const Transform& follow) const {
    return follow.position() + BindingFrame(bindingMode, follow) * followOffset;
}

Vector3 Transposer::Step(Vector3 current, const Transform& follow, float deltaTime, bool snap) const {
    const Vector3 desired = DesiredPosition(follow);
    if (snap)
        return desired;
    // Damp in the binding frame, so "y damping" means the target's up in target space.
    const Quaternion frame = BindingFrame(bindingMode, follow);
    // The inverse frame turns the world gap into binding axes for per-axis damping; the next line
    // turns the damped part back.
    const Vector3 gap = Quaternion::Inverse(frame) * (desired - current);
    return current + frame * Damper::Damp(gap, {xDamping, yDamping, zDamping}, deltaTime);
}

void Transposer::Register(TypeRegistry& r) {
    r.Component<Transposer>("Transposer")
        .Field("bindingMode", &Transposer::bindingMode)
        .Field("followOffset", &Transposer::followOffset)
        .Field("xDamping", &Transposer::xDamping)
        .Field("yDamping", &Transposer::yDamping)
        .Field("zDamping", &Transposer::zDamping);
}

} // namespace engine
