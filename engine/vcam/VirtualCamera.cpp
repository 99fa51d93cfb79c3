/*
 * Computes a virtual camera's pose once per frame and enters the camera in VcamSystem while it is
 * enabled. UpdateState starts from the object's transform and runs body, aim and noise in that
 * order.
 */
#include "engine/vcam/VirtualCamera.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Time.h"
#include "engine/vcam/VcamSystem.h"

namespace engine {

void VirtualCamera::OnEnable() {
    if (VcamSystem* system = VcamSystem::Current())
        system->Activate(*this);
    // Enabling drops the old pose, so the next update skips the body's damping.
    previousStateValid_ = false;
}

void VirtualCamera::OnDisable() {
    if (VcamSystem* system = VcamSystem::Current())
        system->Deactivate(*this);
}

void VirtualCamera::Prioritize() {
    if (!isActiveAndEnabled())
        return;
    if (VcamSystem* system = VcamSystem::Current())
        system->Activate(*this);
}

void VirtualCamera::UpdateState(float deltaTime) {
    const int frame = Time::FrameCount();
    if (frame == lastUpdateFrame_)
        return;
    // A camera that sat out a frame starts fresh: no damping from a stale pose.
    const bool fresh = !previousStateValid_ || lastUpdateFrame_ != frame - 1;
    // Must follow the `fresh` test, which needs the old value: last updated in frame 41, a camera
    // is fresh in 43 but damped in 42.
    lastUpdateFrame_ = frame;

    Transform& self = transform();
    Vector3 position = self.position();
    Quaternion rotation = self.rotation();
    if (Transposer* body = GetStage<Transposer>(); body && follow)
        position = body->Step(position, *follow, deltaTime, fresh);
    // Aims from the position the body has just computed, not from last frame's. A fresh start is
    // passed on to the aim only when centerOnActivate is set.
    if (Composer* aim = GetStage<Composer>(); aim && lookAt)
        rotation = aim->Step(position, rotation, lookAt->position(), lens, deltaTime,
                             fresh && aim->centerOnActivate);
    // Written before the noise is added, so the next frame's damping starts from the steady pose.
    self.SetPositionAndRotation(position, rotation);

    state_.position = position;
    state_.rotation = rotation;
    state_.lens = lens;
    if (PerlinNoise* noise = GetStage<PerlinNoise>())
        noise->Apply(state_, deltaTime);
    previousStateValid_ = true;
}

void VirtualCamera::Register(TypeRegistry& r) {
    r.Component<VirtualCamera>("VirtualCamera")
        .Field("priority", &VirtualCamera::priority)
        .Field("follow", &VirtualCamera::follow)
        .Field("lookAt", &VirtualCamera::lookAt)
        .Field("lens", &VirtualCamera::lens);
}

} // namespace engine
