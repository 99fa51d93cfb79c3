#pragma once

// Internal state of the object model, owned by Engine. Engine modules may use it; game code
// should not.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/detail/TimeScaleRequests.h"

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {
class Engine;
class GameObject;
class Scene;
class Script;
} // namespace engine

namespace engine::detail {

// Sums of frame deltas drift by ulps; a due time counts as reached within this margin.
inline constexpr double kTimeSlack = 1e-6;

// Scheduler record of one started routine (shared by the routines nested in it).
struct RoutineState {
    uint64_t id = 0;
    Script* owner = nullptr;
    std::shared_ptr<LifeCell> ownerCell;
    Routine::Handle root;
    std::coroutine_handle<> leaf; // the innermost suspended routine
    WaitKind kind = WaitKind::NextFrame;
    double until = 0;
    std::function<bool()> predicate;
    int frame = 0;      // frame of the last suspension
    uint64_t phase = 0; // phase counter at the last suspension
    bool running = false;
    bool cancelled = false;
    bool finished = false;
};

// One pending Invoke / InvokeRepeating.
struct InvokeEntry {
    uint64_t id = 0;
    Script* owner = nullptr;
    std::shared_ptr<LifeCell> ownerCell;
    std::string name;
    double due = 0;
    float rate = 0;
    bool repeating = false;
    int frame = 0;
    bool cancelled = false;
    std::function<void()> fn;
};

// A component with its life cell, so callbacks can check it survived the previous one.
struct LiveComponent {
    Component* component;
    std::shared_ptr<LifeCell> cell;
    bool alive() const { return cell->object != nullptr; }
};

// Per-frame callback list sorted by (execution order, creation order). Entries removed while
// iterating are nulled; entries added while iterating wait for the next pass.
class CallbackList {
public:
    explicit CallbackList(int slot) : slot_(slot) {}
    void Add(Component& c);
    void Remove(Component& c);
    // Calls fn for each entry present at the start of the pass.
    template <class F> void ForEach(F&& fn) {
        Flush();
        const size_t n = items_.size();
        ++iterating_;
        for (size_t i = 0; i < n; ++i)
            if (Component* c = items_[i])
                fn(*c);
        --iterating_;
    }
    size_t size() const { return items_.size(); }
    void Clear();

private:
    void Flush();
    int slot_;
    int iterating_ = 0;
    bool dirty_ = false;
    std::vector<Component*> items_;
};

class World {
public:
    explicit World(Engine& engine);
    ~World();

    struct TimeState {
        double gameTime = 0;
        double fixedTime = 0;
        double unscaledTime = 0;
        double accumulator = 0;
        double lastClock = 0;
        double startClock = 0;
        float delta = 0;
        float unscaledDelta = 0;
        float fixedDelta = 0.02f;
        float scale = 1; // the base scale; requests override it
        TimeScaleRequests scaleRequests;
        float maxDelta = 0.3333f;
        int frame = 0;
        bool inFixed = false;
    };

    Engine& engine;
    TimeState time;

    // Scenes.
    std::unique_ptr<Scene> activeScene;
    std::unique_ptr<Scene> persistentScene;
    std::unique_ptr<Scene> templateScene;
    SceneLoader loader;
    Event<Scene&> sceneLoaded;
    std::string pendingLoad;
    bool hasPendingLoad = false;

    // Application state.
    bool quitting = false;
    bool paused = false;
    bool focused = true;

    uint64_t nextSequence = 1;
    // Bumped on every change of a transform's pose or an object's layer: systems that mirror
    // them (physics) skip their poll while it stands still.
    uint64_t sceneEdits = 0;

    // Lifecycle.
    void OnComponentAttached(Component& c);
    void OnBehaviourEnabledChanged(Component& c, bool enabled);
    void OnActiveChanged(GameObject& object, bool wasActive);
    void RunActivation(std::vector<LiveComponent> batch);
    void QueueOrRunActivation(std::vector<LiveComponent> batch);
    void CollectActive(GameObject& root, std::vector<LiveComponent>& out) const;
    void DisableComponent(Component& c);
    void DestroyNow(Object& object);
    void DestroyDeferred(Object& object, float delay);
    void OpenBatch();
    void CloseBatch(bool run);
    bool BatchOpen() const { return !batches_.empty(); }

    // Routines and timed calls.
    RoutineHandle StartRoutine(Script& owner, Routine routine);
    void StopRoutine(Script& owner, RoutineHandle handle);
    void StopAllRoutines(const Script& owner);
    bool IsRoutineRunning(uint64_t id, int32_t owner) const;
    void Suspend(RoutineState& state, const WaitAwaiter& wait);
    void AddInvoke(Script& owner, std::string name, float delay, float rate, bool repeating,
                   std::function<void()> fn);
    void CancelInvokes(const Script& owner, const std::string_view* name);
    bool IsInvoking(const Script& owner, const std::string_view* name) const;

    // Frame phases.
    void FixedUpdatePhase();
    void FixedRoutinePhase();
    void StartPhase();
    void UpdatePhase();
    void RoutinePhase();
    void InvokePhase();
    void LateUpdatePhase();
    void EndOfFrameRoutinePhase();
    void DeferredDestroyPhase();
    void SceneLoadPhase();

    // Scenes.
    bool LoadSceneNow(const std::string& name);
    void MoveToScene(GameObject& root, Scene& scene);
    void KeepAcrossLoads(GameObject& root);
    static bool DestroyQueued(const GameObject& go);
    // Template objects get no callbacks, routines or timed calls.
    static bool RunsCallbacks(const GameObject& go);
    void BroadcastApplication(const std::function<void(Script&)>& fn, std::string_view callback);
    // Destroys every root object of `scene` now, tolerating roots freed along the way.
    void DestroyRoots(Scene& scene);
    void DestroyAllObjects();

    CallbackList fixedList{0};
    CallbackList updateList{1};
    CallbackList lateList{2};

private:
    void Resume(RoutineState& state);
    void Finish(RoutineState& state);
    void CompactRoutines();
    void DestroyGameObjectNow(GameObject& object);
    void DestroyComponentNow(Component& c);

    std::vector<std::vector<LiveComponent>> batches_;
    std::vector<LiveComponent> pendingStarts_;
    std::vector<std::unique_ptr<RoutineState>> routines_;
    std::unordered_map<uint64_t, RoutineState*> routineById_;
    uint64_t nextRoutineId_ = 1;
    uint64_t phaseCounter_ = 0;
    bool routinesDirty_ = false;
    std::vector<InvokeEntry> invokes_;
    uint64_t nextInvokeId_ = 1;
    struct PendingDestroy {
        std::shared_ptr<LifeCell> cell;
        double due;
    };
    std::vector<PendingDestroy> pendingDestroy_;
};

// The world of the current engine, or nullptr without one.
World* CurrentWorld();

// Records the handles copied while Instantiate copies components, to retarget them afterwards.
class CloneContext {
public:
    void Track(RefBase& ref) { refs_[&ref] = true; }
    void Untrack(RefBase& ref) { refs_.erase(&ref); }
    // Points every recorded handle whose target is a key of `map` at the mapped clone.
    void Retarget(const std::unordered_map<const Object*, Object*>& map);

private:
    std::unordered_map<RefBase*, bool> refs_;
};

} // namespace engine::detail
