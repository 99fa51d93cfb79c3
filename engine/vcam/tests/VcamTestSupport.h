/*
 * Builds the small scenes the camera tests share: a target, an undamped virtual camera and a brain
 * with a fake lens. The helpers return references to components owned by their game objects, so a
 * reference is valid only until its object is destroyed. Tests then change single fields, such as
 * a damping time, before the first step.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/LensTarget.h"
#include "engine/vcam/VirtualCamera.h"

namespace engine::vcamtest {

// Stands in for the rendering camera.
class FakeLens : public Component, public LensTarget {
public:
    float fov = 60.f;
    float ratio = 0.f;
    float fieldOfView() const override { return fov; }
    void SetFieldOfView(float degrees) override { fov = degrees; }
    float aspect() const override { return ratio; }
};

inline Transform& MakeTarget(Vector3 at, const char* name = "Target") {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(at);
    return go->transform();
}

// A virtual camera that follows and looks at `target` with `offset` in world axes, no damping.
inline VirtualCamera& MakeVcam(Transform& target, Vector3 offset, int priority, const char* name = "Vcam") {
    GameObject* go = GameObject::Create(name);
    auto* cam = go->AddComponent<VirtualCamera>();
    cam->priority = priority;
    cam->follow = &target;
    cam->lookAt = &target;
    auto* body = cam->GetOrAddStage<Transposer>();
    // World axes keep the expected position at target plus offset, however the target is turned.
    body->bindingMode = BindingMode::WorldSpace;
    body->followOffset = offset;
    body->xDamping = body->yDamping = body->zDamping = 0.f;
    auto* aim = cam->GetOrAddStage<Composer>();
    aim->horizontalDamping = aim->verticalDamping = 0.f;
    return *cam;
}

// The fake lens is added on the brain's own object; pass `lens` to get hold of it, or leave it
// null.
inline CameraBrain& MakeBrain(BlendDefinition blend, FakeLens** lens = nullptr) {
    GameObject* go = GameObject::Create("Main Camera");
    auto* brain = go->AddComponent<CameraBrain>();
    brain->defaultBlend = blend;
    auto* l = go->AddComponent<FakeLens>();
    if (lens)
        *lens = l;
    return *brain;
}

} // namespace engine::vcamtest
