/*
 * Turns the input system's touches and key edges for the frame into log lines. A touch's phase
 * picks a phrase, and a phase without one leaves the pointer null so that nothing is logged. Both
 * loops share one prefix with the frame number, touches first and keys after.
 */
#include "app/InputLog.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputRecording.h"
#include "engine/input/InputSystem.h"

#include <cstdio>
#include <string>

namespace app {

namespace {
std::string Position(engine::Vector2 p) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "(%.1f, %.1f)", static_cast<double>(p.x), static_cast<double>(p.y));
    return buffer;
}
} // namespace

void InputLog::PreUpdate() {
    engine::InputSystem* input = engine::InputSystem::Current();
    if (input == nullptr)
        return;
    // The count runs one ahead of the zero-based frame number: a count of 31 prints "frame 30".
    const std::string frame = "[Input] frame " + std::to_string(engine::Time::FrameCount() - 1) + ": ";
    for (const engine::Touch& t : input->touches()) {
        const char* what = nullptr;
        switch (t.phase) {
        case engine::TouchPhase::Began:
            what = " began at ";
            break;
        case engine::TouchPhase::Ended:
            what = " ended at ";
            break;
        case engine::TouchPhase::Canceled:
            what = " canceled at ";
            break;
        default:
            break;
        }
        if (what != nullptr)
            engine::Log::Info(frame + "touch " + std::to_string(t.fingerId) + what + Position(t.position));
    }
    // Value 0 is skipped and Count serves only as the bound. The two tests are independent, so a
    // key with both edges in one frame logs down, then up.
    for (int k = 1; k < static_cast<int>(engine::KeyCode::Count); ++k) {
        const auto key = static_cast<engine::KeyCode>(k);
        if (input->GetKeyDown(key))
            engine::Log::Info(frame + "key " + engine::InputRecording::KeyName(key) + " down");
        if (input->GetKeyUp(key))
            engine::Log::Info(frame + "key " + engine::InputRecording::KeyName(key) + " up");
    }
}

} // namespace app
