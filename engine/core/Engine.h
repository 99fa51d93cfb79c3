#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/detail/TypeCast.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Clock;
class VirtualClock;
class RandomGenerator;
namespace detail {
class World;
}

// How an engine is made.
struct EngineOptions {
    // The clock; nullptr gives a VirtualClock the engine advances by `frameDelta` each Step.
    std::shared_ptr<Clock> clock;
    // Seed of the engine's random generator.
    uint32_t seed = 1;
    // Frame length used to advance a virtual clock on each Step.
    double frameDelta = 1.0 / 60.0;
    // Whether Step advances a virtual clock by itself (off: the caller advances it).
    bool advanceVirtualClock = true;
};

// Owns scenes, time, the random generator and the application state; runs frames. One engine is
// current at a time (the last constructed); tests make one per test.
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    // Destroys every object (OnDisable/OnDestroy run, as during a quit) and the systems.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The current engine, or nullptr.
    static Engine* Current();

    // Runs one frame.
    void Step();
    // Runs `count` frames (stops early once a quit was requested).
    void RunFrames(int count);
    // Adds a hook run once before the first scene loads (at once when that moment has passed).
    void AddStartupHook(std::function<void()> hook);
    // Runs the start-up hooks, then loads `firstScene` at once. False when the load failed.
    bool Boot(const std::string& firstScene);
    // The application goes to the background (true) or comes back (false).
    void SetPaused(bool paused);
    // The application loses (false) or gains (true) the focus.
    void SetFocused(bool focused);
    // Asks the loop to stop (Application::Quit does the same).
    void RequestQuit();
    // True once a quit was requested.
    bool QuitRequested() const;
    // Quit callbacks (OnApplicationQuit), then system shutdown and destruction of every object
    // with Application::IsQuitting() true. Runs once; the destructor calls it.
    void Shutdown();

    // Adds a system to the frame loop; systems run in the order added.
    template <class T> T* AddSystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        AddSystemImpl(std::move(system));
        return raw;
    }
    // The first system of type T, or nullptr.
    template <class T> T* GetSystem() const {
        for (const auto& s : systems_)
            if (auto* t = detail::FastCast<T>(s.get()))
                return t;
        return nullptr;
    }

    // The clock behind all time.
    Clock& clock() const { return *clock_; }
    // The clock as a virtual clock, or nullptr for a real one.
    VirtualClock* virtualClock() const;
    // The engine's random generator.
    RandomGenerator& random() const { return *random_; }
    // Internal state of the object model (engine modules only).
    detail::World& world() const { return *world_; }
    // The same, or nullptr while the engine tears it down.
    detail::World* worldIfAlive() const { return world_.get(); }
    // Runs the pending start-up hooks once; Boot, the first scene load and the first Step call it.
    void RunStartupHooks();
    void ForEachSystem(const char* what, const std::function<void(EngineSystem&)>& fn);

private:
    void AddSystemImpl(std::unique_ptr<EngineSystem> system);

    EngineOptions options_;
    std::shared_ptr<Clock> clock_;
    std::unique_ptr<RandomGenerator> random_;
    std::unique_ptr<detail::World> world_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::vector<std::function<void()>> startupHooks_;
    bool startupDone_ = false;
    bool quitRequested_ = false;
    bool shutDown_ = false;
    Engine* previous_ = nullptr;
};

} // namespace engine
