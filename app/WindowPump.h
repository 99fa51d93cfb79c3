#pragma once

#include "engine/core/EngineSystem.h"

namespace engine {
class Engine;
}

namespace app {

// Pumps the window's events at the very start of the frame, ahead of the input and UI systems, so
// a touch reaches the game in the frame it arrived. The render system, which must come after the
// UI's layout in the frame, pumps again later and finds the queue (nearly) empty.
class WindowPump final : public engine::EngineSystem {
public:
    explicit WindowPump(engine::Engine& engine) : engine_(engine) {}

    void PreUpdate() override;

private:
    engine::Engine& engine_;
};

} // namespace app
