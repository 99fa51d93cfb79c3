#pragma once

#include "engine/services/SimulatedMediation.h"

namespace engine {

// Test double of the mediation SDK: ready, loads and closes come one frame after the call;
// tests change the scripts (no fill, display failure, reward order, clicks, revenue) and may
// keep ads on screen (showSeconds < 0) to close them with CloseAd.
class FakeMediation final : public SimulatedMediation {};

} // namespace engine
