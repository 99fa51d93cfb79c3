/*
 * Gives static access to the time state kept in the current world. Getters read through T(), which
 * falls back to a default state when there is no world, so they work without an engine; setters
 * look up the world themselves and do nothing without one. Values are checked before they are
 * stored. Nothing here advances time: these methods only read the state, change its settings or
 * edit the scale requests.
 */
#include "engine/core/Time.h"

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/detail/World.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>

namespace engine {

namespace {
const detail::World::TimeState kNoEngine{};

// Looks the world up again on every call, so no reference to an old world's state is kept between
// calls.
const detail::World::TimeState& T() {
    auto* w = detail::CurrentWorld();
    return w != nullptr ? w->time : kNoEngine;
}
} // namespace

// Lets the same game code run in frame updates and in fixed steps, as it gets the step length that
// fits.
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
    // Written as a negated comparison so that NaN, for which every comparison is false, is refused
    // too.
    if (!(seconds > 0.f) || !std::isfinite(seconds)) {
        Log::Error("Time: the fixed step must be a positive number of seconds, got " +
                   std::to_string(seconds));
        return;
    }
    w->time.fixedDelta = seconds;
}

float Time::TimeScale() {
    const auto& t = T();
    // The base scale is passed in as the fallback for when no request applies.
    return t.scaleRequests.Effective(t.scale);
}

float Time::BaseTimeScale() {
    return T().scale;
}

void Time::SetTimeScale(float scale) {
    auto* w = detail::CurrentWorld();
    if (w == nullptr)
        return;
    // Unlike the fixed step, 0 is allowed here, since it pauses game time.
    if (!(scale >= 0.f) || !std::isfinite(scale)) {
        Log::Error("Time: the time scale must be a finite number >= 0, got " + std::to_string(scale));
        return;
    }
    w->time.scale = scale;
}

namespace {
// Shared by both public overloads. The owner's address is the key; the life cell is null for plain
// pointers, whose requests therefore need an explicit release.
void Request(const void* owner, std::shared_ptr<detail::LifeCell> life, float scale) {
    auto* w = detail::CurrentWorld();
    if (w == nullptr)
        return;
    if (owner == nullptr) {
        Log::Error("Time: a time-scale request needs an owner");
        return;
    }
    if (!(scale >= 0.f) || !std::isfinite(scale)) {
        Log::Error("Time: a requested time scale must be a finite number >= 0, got " + std::to_string(scale));
        return;
    }
    w->time.scaleRequests.Request(owner, std::move(life), scale);
}
} // namespace

void Time::RequestTimeScale(const void* owner, float scale) {
    Request(owner, nullptr, scale);
}

void Time::RequestTimeScale(const Object* owner, float scale) {
    Request(owner, owner != nullptr ? owner->lifeCell() : nullptr, scale);
}

void Time::ReleaseTimeScale(const void* owner) {
    if (auto* w = detail::CurrentWorld())
        w->time.scaleRequests.Release(owner);
}

void Time::ReleaseTimeScale(const Object* owner) {
    // The cast selects the void overload, which avoids endless recursion, and yields the same
    // address that was used as key for the request.
    ReleaseTimeScale(static_cast<const void*>(owner));
}

float Time::TimeSinceStart() {
    return static_cast<float>(TimeSinceStartPrecise());
}

// Inside a fixed step this is the time of that step, not of the frame. The float version gets
// coarse in long runs: near 100000 s its steps are about 0.008 s.
double Time::TimeSinceStartPrecise() {
    const auto& t = T();
    return t.inFixed ? t.fixedTime : t.gameTime;
}

float Time::UnscaledTime() {
    return static_cast<float>(T().unscaledTime);
}

double Time::UnscaledTimePrecise() {
    return T().unscaledTime;
}

float Time::RealtimeSinceStartup() {
    Engine* e = Engine::Current();
    // Needs the engine's clock as well as its world, so it cannot use the fallback state.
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
