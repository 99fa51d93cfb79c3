#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <vector>

namespace engine {

class Engine;
class VirtualCamera;

// The engine's enabled virtual cameras and the order they were activated in; brains ask it for
// the camera to show.
class VcamSystem final : public EngineSystem {
public:
    // The system of `engine`, added on first use.
    static VcamSystem& Of(Engine& engine);
    // The current engine's system (added on first use), or nullptr without an engine.
    static VcamSystem* Current();

    // Lists `camera` as enabled and stamps it as the most recently activated.
    void Activate(VirtualCamera& camera);
    // Removes `camera` from the list.
    void Deactivate(const VirtualCamera& camera);
    // The enabled camera of highest priority; ties go to the most recently activated. nullptr
    // when there is none.
    VirtualCamera* Highest();
    // Enabled cameras, oldest activation first.
    std::vector<VirtualCamera*> Cameras();

private:
    std::vector<Ref<VirtualCamera>> cameras_;
    uint64_t nextStamp_ = 0;
};

} // namespace engine
