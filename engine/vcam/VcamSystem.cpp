/*
 * Keeps the list of enabled virtual cameras and picks the one to show. Activate gives a camera a
 * rising stamp, and Highest uses the stamps to settle equal priorities. Entries are Refs, and
 * those that no longer point to a camera are dropped during Deactivate and Cameras.
 */
#include "engine/vcam/VcamSystem.h"

#include "engine/core/Engine.h"
#include "engine/vcam/VirtualCamera.h"

#include <algorithm>
#include <memory>

namespace engine {

VcamSystem& VcamSystem::Of(Engine& engine) {
    if (auto* existing = engine.GetSystem<VcamSystem>())
        return *existing;
    return *engine.AddSystem(std::make_unique<VcamSystem>());
}

VcamSystem* VcamSystem::Current() {
    Engine* engine = Engine::Current();
    return engine ? &Of(*engine) : nullptr;
}

void VcamSystem::Activate(VirtualCamera& camera) {
    // Stamping comes before the duplicate check, so activating a listed camera again makes it the
    // newest without adding a second entry.
    camera.SetActivationStamp(++nextStamp_);
    for (const auto& c : cameras_)
        if (c.Get() == &camera)
            return;
    cameras_.emplace_back(&camera);
}

void VcamSystem::Deactivate(const VirtualCamera& camera) {
    std::erase_if(cameras_, [&camera](const Ref<VirtualCamera>& c) { return !c || c.Get() == &camera; });
}

VirtualCamera* VcamSystem::Highest() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : Cameras()) {
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->activationStamp() > best->activationStamp()))
            best = c;
    }
    return best;
}

std::vector<VirtualCamera*> VcamSystem::Cameras() {
    std::erase_if(cameras_, [](const Ref<VirtualCamera>& c) { return !c; });
    std::vector<VirtualCamera*> out;
    for (const auto& c : cameras_)
        if (c->isActiveAndEnabled())
            out.push_back(c.Get());
    // List order is not activation order, because a repeated Activate changes the stamp but leaves
    // the entry where it was.
    std::sort(out.begin(), out.end(), [](const VirtualCamera* a, const VirtualCamera* b) {
        return a->activationStamp() < b->activationStamp();
    });
    return out;
}

} // namespace engine
