#pragma once

#include "engine/core/EngineSystem.h"

namespace app {

// Logs each touch as it begins and ends, and each key press and release, right after the input
// system took the frame's events, so a run's log shows its input:
//   "[Input] frame 30: touch 0 began at (624.0, 900.0)", "[Input] frame 50: key Space down".
// Frames count from 0, as input files do. Moves are not logged.
class InputLog final : public engine::EngineSystem {
public:
    void PreUpdate() override;
};

} // namespace app
