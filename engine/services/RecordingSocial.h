#pragma once

#include "engine/services/DeferredCalls.h"
#include "engine/services/RecordLog.h"
#include "engine/services/SocialService.h"

#include <functional>

namespace engine {

// The social-network SDK on a desktop and in tests: initialisation succeeds (or not, with
// `initSucceeds`) one frame after Init, activations are counted and logged.
class RecordingSocial final : public SocialService {
public:
    // Whether the next Init ends initialised.
    bool initSucceeds = true;
    RecordLog log;

    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHide) override;
    void ActivateApp() override;
    void Tick(double now, int frame) override { deferred_.Run(now, frame); }

    // Plays the SDK hiding (false) or showing again (true) the game.
    void SimulateHide(bool isGameShown);
    // Marks the SDK initialised already (as after an earlier start).
    void SetInitialized(bool initialized) { initialized_ = initialized; }
    int initCalls() const { return initCalls_; }
    int activations() const { return activations_; }

private:
    DeferredCalls deferred_;
    std::function<void(bool)> onHide_;
    bool initialized_ = false;
    int initCalls_ = 0;
    int activations_ = 0;
};

} // namespace engine
