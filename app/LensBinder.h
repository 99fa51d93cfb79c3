#pragma once

#include "engine/core/EngineSystem.h"

namespace engine {
class Engine;
}

namespace app {

// Gives every rendering camera that carries a camera brain its lens target (CameraLens) at the
// start of the frame, so the brain's lens reaches the camera whatever loaded it.
class LensBinder final : public engine::EngineSystem {
public:
    explicit LensBinder(engine::Engine& engine) : engine_(engine) {}

    void PreUpdate() override;

private:
    engine::Engine& engine_;
};

} // namespace app
