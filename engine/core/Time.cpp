#include "engine/core/Time.h"

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/detail/World.h"

#include <cmath>
#include <string>

namespace engine {

namespace {
const detail::World::TimeState kNoEngine{};

const detail::World::TimeState& T() {
    auto* w = detail::CurrentWorld();
    return w != nullptr ? w->time : kNoEngine;
}
} // namespace

float Time::DeltaTime() {
    const auto& t = T();
    return t.inFixed ? t.fixedDelta : t.delta;
}

float Time::UnscaledDeltaTime() {
    return T().unscaledDelta;
}

float Time::FixedDeltaTime() {
    return T().fixedDelta;
}

void Time::SetFixedDeltaTime(float seconds) {
    auto* w = detail::CurrentWorld();
    if (w == nullptr)
        return;
    if (!(seconds > 0.f) || !std::isfinite(seconds)) {
        Log::Error("Time: the fixed step must be a positive number of seconds, got " +
                   std::to_string(seconds));
        return;
    }
    w->time.fixedDelta = seconds;
}

float Time::TimeScale() {
    return T().scale;
}

void Time::SetTimeScale(float scale) {
    auto* w = detail::CurrentWorld();
    if (w == nullptr)
        return;
    if (!(scale >= 0.f) || !std::isfinite(scale)) {
        Log::Error("Time: the time scale must be a finite number >= 0, got " + std::to_string(scale));
        return;
    }
    w->time.scale = scale;
}

float Time::TimeSinceStart() {
    return static_cast<float>(TimeSinceStartPrecise());
}

double Time::TimeSinceStartPrecise() {
    const auto& t = T();
    return t.inFixed ? t.fixedTime : t.gameTime;
}

float Time::UnscaledTime() {
    return static_cast<float>(T().unscaledTime);
}

float Time::RealtimeSinceStartup() {
    Engine* e = Engine::Current();
    if (e == nullptr)
        return 0.f;
    return static_cast<float>(e->clock().Now() - e->world().time.startClock);
}

int Time::FrameCount() {
    return T().frame;
}

bool Time::InFixedStep() {
    return T().inFixed;
}

float Time::MaximumDeltaTime() {
    return T().maxDelta;
}

void Time::SetMaximumDeltaTime(float seconds) {
    auto* w = detail::CurrentWorld();
    if (w != nullptr && seconds > 0.f && std::isfinite(seconds))
        w->time.maxDelta = seconds;
}

} // namespace engine
