#pragma once

#include "engine/core/Engine.h"
#include "engine/core/ScopedLogCapture.h"
#include "engine/core/VirtualClock.h"
#include "engine/testing/TestProjectSettings.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine::testing {

// A fresh engine per test: virtual clock, 60 frames per second, seed 1, log captured (and kept
// off the console), the project settings of assets/ applied. Frames run only when the test calls
// Step or Advance.
class EngineTest : public ::testing::Test {
protected:
    EngineTest() : log_(std::make_unique<ScopedLogCapture>()), engine_(std::make_unique<Engine>(Options())) {
        ApplyProjectSettings();
    }
    ~EngineTest() override {
        engine_.reset();
        log_.reset();
    }

    // Options of the engine under test; override to change them.
    static EngineOptions Options() {
        EngineOptions o;
        o.seed = 1;
        o.frameDelta = 1.0 / 60.0;
        return o;
    }
    // Runs `frames` frames.
    void Step(int frames = 1) { engine_->RunFrames(frames); }
    // Runs frames until at least `seconds` of clock time passed.
    void Advance(double seconds) {
        const double frameDelta = 1.0 / 60.0;
        int frames = static_cast<int>(seconds / frameDelta + 0.999999);
        Step(frames < 1 ? 1 : frames);
    }
    // The engine under test.
    Engine& engine() { return *engine_; }
    // The captured log.
    ScopedLogCapture& log() { return *log_; }

private:
    std::unique_ptr<ScopedLogCapture> log_;
    std::unique_ptr<Engine> engine_;
};

} // namespace engine::testing
