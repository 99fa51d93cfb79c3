#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/services/HapticsService.h"

#include <memory>

namespace engine {

class Engine;

// The platform service stand-ins of one engine. Made on first use with the desktop stand-ins; a
// test or the app swaps one for a double with the setters.
class PlatformServices final : public EngineSystem {
public:
    PlatformServices();
    ~PlatformServices() override;

    // The services of `engine`, added to it on first use.
    static PlatformServices& Of(Engine& engine);
    // The services of the current engine, or nullptr without an engine.
    static PlatformServices* Current();

    // The haptics service (never null).
    HapticsService& haptics() { return *haptics_; }
    // Replaces the haptics service (null restores the desktop one).
    void SetHaptics(std::unique_ptr<HapticsService> haptics);

private:
    std::unique_ptr<HapticsService> haptics_;
};

} // namespace engine
