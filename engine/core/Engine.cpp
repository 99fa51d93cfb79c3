/*
 * Runs the engine's life cycle: construction, start-up hooks, the frame loop, pause and focus
 * changes, and shutdown. Step turns the clock's reading into scaled game time, feeds that into an
 * accumulator for fixed steps, then runs the world's phases and the systems' hooks in a set order.
 * The World holds the time and object state, while the systems live in a list owned by the engine.
 * Construction makes the engine current, and destruction hands that role back to the engine it
 * replaced.
 */
#include "engine/core/Engine.h"

#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/core/RandomGenerator.h"
#include "engine/core/Scene.h"
#include "engine/core/Script.h"
#include "engine/core/VirtualClock.h"
#include "engine/core/detail/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
Engine* gCurrent = nullptr;
} // namespace

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
    clock_ = options_.clock ? options_.clock : std::make_shared<VirtualClock>();
    random_ = std::make_unique<RandomGenerator>(options_.seed);
    previous_ = gCurrent;
    // Set before the World is built, so Engine::Current() already answers this engine during that
    // construction.
    gCurrent = this;
    world_ = std::make_unique<detail::World>(*this);
    world_->time.startClock = clock_->Now();
    // Starting both at the present reading makes the first Step measure only the time since
    // construction, not the clock's whole value.
    world_->time.lastClock = world_->time.startClock;
}

Engine::~Engine() {
    Engine* saved = gCurrent;
    gCurrent = this; // callbacks during teardown must see this engine
    Shutdown();
    // Shutdown returns at once if it ran earlier, so this pass catches objects created since then.
    world_->DestroyAllObjects();
    systems_.clear();
    world_.reset();
    // If a newer engine was current on entry, it stays current; otherwise the one before this
    // engine returns.
    gCurrent = saved == this ? previous_ : saved;
}

Engine* Engine::Current() {
    return gCurrent;
}

VirtualClock* Engine::virtualClock() const {
    return dynamic_cast<VirtualClock*>(clock_.get());
}

void Engine::AddSystemImpl(std::unique_ptr<EngineSystem> system) {
    systems_.push_back(std::move(system));
}

void Engine::AddStartupHook(std::function<void()> hook) {
    if (!hook)
        return;
    if (startupDone_) {
        RunGuarded("start-up hook", nullptr, hook);
        return;
    }
    startupHooks_.push_back(std::move(hook));
}

void Engine::RunStartupHooks() {
    if (startupDone_)
        return;
    // Set before the hooks run, so a hook that adds another gets it run at once, and a nested call
    // returns here.
    startupDone_ = true;
    auto hooks = std::move(startupHooks_);
    startupHooks_.clear();
    for (auto& hook : hooks)
        RunGuarded("start-up hook", nullptr, hook);
}

bool Engine::Boot(const std::string& firstScene) {
    RunStartupHooks();
    return world_->LoadSceneNow(firstScene);
}

void Engine::Step() {
    if (shutDown_)
        return;
    RunStartupHooks();
    detail::World& w = *world_;
    auto& t = w.time;

    if (options_.advanceVirtualClock)
        if (auto* vc = virtualClock())
            vc->Advance(options_.frameDelta);
    const double now = clock_->Now();
    // A clock that steps backwards counts as no time passed, so game time never runs in reverse
    // through it.
    const double real = std::max(0.0, now - t.lastClock);
    t.lastClock = now;
    ++t.frame;
    t.unscaledDelta = static_cast<float>(real);
    t.unscaledTime += real;
    // The cap keeps a long hitch from turning into a burst of fixed steps.
    t.scaleRequests.Prune();
    // The cap applies before the scale: with maxDelta 0.25 and an effective scale of 2, a 1 s
    // hitch yields 0.5 s of game time.
    const double scaled =
        std::min(real, static_cast<double>(t.maxDelta)) * t.scaleRequests.Effective(t.scale);
    t.delta = static_cast<float>(scaled);
    t.gameTime += scaled;

    // Start comes before the first fixed step, so a component gets every step from its first frame.
    w.StartPhase();
    t.accumulator += scaled;
    const double fixed = t.fixedDelta;
    // Bounds the fixed steps per frame even at a high time scale. With maxDelta 0.25 and a step of
    // 0.125 the limit is 3; at scale 4 a full frame adds 1.0, so 0.375 is used and 0.625 waits for
    // later frames.
    const int maxSteps = static_cast<int>(std::ceil(t.maxDelta / fixed)) + 1;
    // The small tolerance lets a step run when rounding leaves the accumulator a hair short of it;
    // the clamp after the loop removes the tiny negative remainder that can result.
    for (int i = 0; i < maxSteps && t.accumulator + 1e-9 >= fixed; ++i) {
        t.accumulator -= fixed;
        t.fixedTime += fixed;
        t.inFixed = true;
        ForEachSystem("FixedStep", [&](EngineSystem& s) { s.FixedStep(static_cast<float>(fixed)); });
        w.FixedUpdatePhase();
        ForEachSystem("PostFixedStep", [](EngineSystem& s) { s.PostFixedStep(); });
        w.FixedRoutinePhase();
        t.inFixed = false;
    }
    if (t.accumulator < 0)
        t.accumulator = 0;

    ForEachSystem("PreUpdate", [](EngineSystem& s) { s.PreUpdate(); });
    w.StartPhase(); // for components added by a fixed step
    w.UpdatePhase();
    w.RoutinePhase();
    w.InvokePhase();
    w.LateUpdatePhase();
    ForEachSystem("PostLateUpdate", [](EngineSystem& s) { s.PostLateUpdate(); });
    w.EndOfFrameRoutinePhase();
    w.DeferredDestroyPhase();
    w.SceneLoadPhase();
    ForEachSystem("EndFrame", [](EngineSystem& s) { s.EndFrame(); });
}

void Engine::ForEachSystem(const char* what, const std::function<void(EngineSystem&)>& fn) {
    // By index: a system may add another one from inside its hook (tweens install on first use).
    for (size_t i = 0; i < systems_.size(); ++i) {
        // The system itself stays put on the heap when an addition reallocates the list, so this
        // pointer outlives the growth.
        EngineSystem* system = systems_[i].get();
        RunGuarded(what, nullptr, [&] { fn(*system); });
    }
}

void Engine::RunFrames(int count) {
    // Checked between frames only: a quit requested during a Step lets that frame finish.
    for (int i = 0; i < count && !quitRequested_ && !shutDown_; ++i)
        Step();
}

void Engine::SetPaused(bool paused) {
    if (world_->paused == paused)
        return;
    world_->paused = paused;
    world_->BroadcastApplication([paused](Script& s) { s.OnApplicationPause(paused); }, "OnApplicationPause");
    // After the scripts, so what they wrote on the way to the background is flushed too.
    ForEachSystem("ApplicationPause", [paused](EngineSystem& s) { s.ApplicationPause(paused); });
}

void Engine::SetFocused(bool focused) {
    if (world_->focused == focused)
        return;
    world_->focused = focused;
    world_->BroadcastApplication([focused](Script& s) { s.OnApplicationFocus(focused); },
                                 "OnApplicationFocus");
}

void Engine::RequestQuit() {
    quitRequested_ = true;
}

bool Engine::QuitRequested() const {
    return quitRequested_;
}

void Engine::Shutdown() {
    if (shutDown_)
        return;
    // Set first, so a quit callback that calls Shutdown or Step returns immediately.
    shutDown_ = true;
    world_->quitting = true;
    world_->BroadcastApplication([](Script& s) { s.OnApplicationQuit(); }, "OnApplicationQuit");
    for (auto& s : systems_)
        RunGuarded("Shutdown", nullptr, [&] { s->Shutdown(); });
    world_->DestroyAllObjects();
}

} // namespace engine
