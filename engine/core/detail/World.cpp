/*
 * Drives components from wake to destruction and swaps scenes. Activations form batches of
 * components paired with life cells; a batch joins the innermost open one or goes straight to
 * RunActivation, which wakes and enables its members, enters them in the per-frame lists and
 * queues their starts for StartPhase. Destruction disables first, then stops routines and timed
 * calls, calls OnDestroy, and detaches life cells before memory is freed. User callbacks can
 * destroy or move objects at nearly every step, so loops work on collected copies and test the
 * cells as they go.
 */
#include "engine/core/detail/World.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Script.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace engine::detail {

World* CurrentWorld() {
    Engine* e = Engine::Current();
    return e != nullptr ? e->worldIfAlive() : nullptr;
}

void CallbackList::Add(Component& c) {
    if (c.slots_[slot_] >= 0)
        return;
    c.slots_[slot_] = static_cast<int32_t>(items_.size());
    items_.push_back(&c);
    dirty_ = true;
}

void CallbackList::Remove(Component& c) {
    const int32_t i = c.slots_[slot_];
    if (i < 0)
        return;
    // Nulling instead of erasing keeps the other components' stored indices correct and lets a
    // running ForEach continue; Flush compacts the list later.
    if (static_cast<size_t>(i) < items_.size() && items_[static_cast<size_t>(i)] == &c)
        items_[static_cast<size_t>(i)] = nullptr;
    c.slots_[slot_] = -1;
    dirty_ = true;
}

void CallbackList::Flush() {
    // A running pass walks items_ by index, so compacting and sorting wait until no pass, nested
    // ones included, is in progress.
    if (!dirty_ || iterating_ > 0)
        return;
    std::erase(items_, nullptr);
    std::stable_sort(items_.begin(), items_.end(), [](const Component* a, const Component* b) {
        const int oa = a->type().executionOrder, ob = b->type().executionOrder;
        // Orders and sequences (0, 7), (0, 3), (-5, 9) sort to (-5, 9), (0, 3), (0, 7).
        return oa != ob ? oa < ob : a->sequence_ < b->sequence_;
    });
    for (size_t i = 0; i < items_.size(); ++i)
        items_[i]->slots_[slot_] = static_cast<int32_t>(i);
    dirty_ = false;
}

void CallbackList::Clear() {
    for (Component* c : items_)
        if (c != nullptr)
            c->slots_[slot_] = -1;
    // With their slots reset above, components that outlive the list can be removed harmlessly or
    // added again.
    items_.clear();
    dirty_ = false;
}

World::World(Engine& e) : engine(e) {
    activeScene = std::make_unique<Scene>("Untitled", Scene::Kind::Regular);
    activeScene->loaded_ = true;
    persistentScene = std::make_unique<Scene>("DontDestroyOnLoad", Scene::Kind::Persistent);
    persistentScene->loaded_ = true;
    templateScene = std::make_unique<Scene>("Templates", Scene::Kind::TemplateHolder);
}

World::~World() {
    // Frames still suspended here would leak; their locals may touch their scripts, which live on.
    for (auto& s : routines_)
        if (!s->finished && !s->running)
            Finish(*s);
    // Members are destroyed in reverse order of declaration, so the lists go before the scenes;
    // clearing them here leaves no listed component holding an index into a dead list.
    fixedList.Clear();
    updateList.Clear();
    lateList.Clear();
}

bool World::RunsCallbacks(const GameObject& go) {
    return !go.isTemplate();
}

// A start is skipped when the object is already due for destruction at the end of this frame
// (a duplicate singleton destroying itself in its wake must not start).
bool World::DestroyQueued(const GameObject& go) {
    // A queued ancestor counts too, because destroying it takes the whole subtree along.
    for (const Transform* t = &go.transform(); t != nullptr; t = t->parent())
        if (t->gameObject().destroyQueued_)
            return true;
    return false;
}

void World::KeepAcrossLoads(GameObject& root) {
    if (root.scene() == persistentScene.get())
        return;
    // A load destroys the roots of the active scene, so an object moved to the persistent scene is
    // left standing.
    MoveToScene(root, *persistentScene);
    persistentScene->AddRoot(&root);
}

// The cell is taken at collection time because the batch may wait while other callbacks destroy
// some of its members.
void World::CollectActive(GameObject& root, std::vector<LiveComponent>& out) const {
    root.VisitHierarchy(false, [&](Component& c) {
        out.push_back({&c, c.lifeCell()});
        return true;
    });
}

// While a batch is open nothing wakes: components gather in the innermost batch, and CloseBatch
// hands them outward one level at a time until no batch is left open.
void World::QueueOrRunActivation(std::vector<LiveComponent> batch) {
    if (!batches_.empty()) {
        auto& top = batches_.back();
        top.insert(top.end(), batch.begin(), batch.end());
        return;
    }
    RunActivation(std::move(batch));
}

void World::RunActivation(std::vector<LiveComponent> batch) {
    std::stable_sort(batch.begin(), batch.end(), [](const LiveComponent& a, const LiveComponent& b) {
        return a.component->type().executionOrder < b.component->type().executionOrder;
    });
    // Each component is woken and enabled before the next is looked at, so one component's
    // OnEnable can run before a later one's Awake. The conditions are tested per entry because
    // earlier callbacks may have changed them.
    for (LiveComponent& entry : batch) {
        if (!entry.alive())
            continue;
        Component& c = *entry.component;
        GameObject& go = c.gameObject();
        if (!RunsCallbacks(go) || c.destroying_ || go.destroying_ || !c.isEnabledSelf() ||
            !go.activeInHierarchy())
            continue;
        if (!c.awake_) {
            // Set before the call, so an Awake that switches its own object off and on again does
            // not run twice.
            c.awake_ = true;
            RunGuarded("Awake", &c, [&c] { c.Awake(); });
            // A wake that destroyed its object also removed the rest of that object's wakes.
            if (!entry.alive() || c.destroying_ || !c.isEnabledSelf() || !c.gameObject().activeInHierarchy())
                continue;
        }
        // Awake may have toggled the component and so enabled it through a nested activation,
        // which has already done the steps below.
        if (c.enabledState_)
            continue;
        // Set before OnEnable, so a component that disables itself there still gets its OnDisable.
        c.enabledState_ = true;
        const uint32_t bits = c.type().callbacks;
        if (bits & kCallFixedUpdate)
            fixedList.Add(c);
        if (bits & kCallUpdate)
            updateList.Add(c);
        if (bits & kCallLateUpdate)
            lateList.Add(c);
        // The update phases skip components that have not started, so a type without a Start
        // callback is marked started at once.
        if (!c.started_) {
            if (bits & kCallStart)
                pendingStarts_.push_back({&c, entry.cell});
            else
                c.started_ = true;
        }
        RunGuarded("OnEnable", &c, [&c] { c.OnEnable(); });
    }
}

void World::OnComponentAttached(Component& c) {
    // Numbered even on an inactive object: the order of creation, not of activation, breaks ties
    // in the callback lists and in StartPhase.
    c.sequence_ = nextSequence++;
    GameObject& go = c.gameObject();
    if (!RunsCallbacks(go) || !go.activeInHierarchy())
        return;
    QueueOrRunActivation({{&c, c.lifeCell()}});
}

void World::OnBehaviourEnabledChanged(Component& c, bool enabled) {
    GameObject& go = c.gameObject();
    // On an inactive object nothing needs doing yet: when the object becomes active, RunActivation
    // reads the component's own enabled flag.
    if (!RunsCallbacks(go) || c.destroying_ || !go.activeInHierarchy())
        return;
    if (enabled)
        QueueOrRunActivation({{&c, c.lifeCell()}});
    else
        DisableComponent(c);
}

void World::DisableComponent(Component& c) {
    if (!c.enabledState_)
        return;
    // Cleared before the callback, so a nested disable returns at once. A start still queued for
    // this component is then skipped by StartPhase.
    c.enabledState_ = false;
    fixedList.Remove(c);
    updateList.Remove(c);
    lateList.Remove(c);
    RunGuarded("OnDisable", &c, [&c] { c.OnDisable(); });
}

void World::OnActiveChanged(GameObject& object, bool wasActive) {
    const bool now = object.activeInHierarchy();
    // Switching on a child below an inactive parent leaves it inactive in the hierarchy (false
    // before, false now), so no callbacks follow.
    if (now == wasActive || !RunsCallbacks(object))
        return;
    if (now) {
        std::vector<LiveComponent> batch;
        CollectActive(object, batch);
        QueueOrRunActivation(std::move(batch));
        return;
    }
    // Deactivated: disable what was enabled, and stop the routines of every script below.
    std::vector<LiveComponent> all;
    object.VisitHierarchy(true, [&](Component& c) {
        all.push_back({&c, c.lifeCell()});
        return true;
    });
    for (LiveComponent& e : all) {
        // An earlier OnDisable may have destroyed this component or reactivated its object, and
        // then it must be left alone.
        if (!e.alive() || e.component->gameObject().activeInHierarchy())
            continue;
        // Deactivating an object stops its scripts' routines, a step that
        // OnBehaviourEnabledChanged does not take when a single component is disabled.
        if (auto* s = dynamic_cast<Script*>(e.component))
            StopAllRoutines(*s);
        DisableComponent(*e.component);
    }
}

void World::OpenBatch() {
    batches_.emplace_back();
}

void World::CloseBatch(bool run) {
    if (batches_.empty())
        return;
    // The batch is taken off the stack before it runs, so its components go to the enclosing batch
    // or wake now, not back into the batch being closed. With run false they are dropped without
    // waking.
    std::vector<LiveComponent> batch = std::move(batches_.back());
    batches_.pop_back();
    if (run)
        QueueOrRunActivation(std::move(batch));
}

void World::DestroyDeferred(Object& object, float delay) {
    if (object.isDestroyed())
        return;
    if (dynamic_cast<Transform*>(&object) != nullptr) {
        Log::Error("Cannot destroy the Transform of '" + object.name() + "'; destroy the GameObject instead",
                   &object);
        return;
    }
    // An object with a delay is not marked, so it can still start before its time comes.
    if (auto* go = dynamic_cast<GameObject*>(&object); go != nullptr && delay <= 0.f)
        go->destroyQueued_ = true;
    // At game time 10 a delay of 2.5 falls due at 12.5 and a delay of -1 at 10. The entry holds
    // the cell, so an object destroyed sooner is noticed without touching its memory.
    pendingDestroy_.push_back({object.lifeCell(), time.gameTime + std::max(0.f, delay)});
}

void World::DestroyNow(Object& object) {
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        DestroyGameObjectNow(*go);
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        if (dynamic_cast<Transform*>(c) != nullptr) {
            Log::Error("Cannot destroy the Transform of '" + c->name() + "'; destroy the GameObject instead",
                       c);
            return;
        }
        DestroyComponentNow(*c);
    }
}

void World::DestroyComponentNow(Component& c) {
    if (c.destroying_)
        return;
    // Set first, so a callback that destroys this same component again returns at once.
    c.destroying_ = true;
    // This copy keeps the cell readable after a callback has freed the component.
    auto cell = c.lifeCell();
    if (RunsCallbacks(c.gameObject()))
        DisableComponent(c);
    if (auto* s = dynamic_cast<Script*>(&c)) {
        StopAllRoutines(*s);
        CancelInvokes(*s, nullptr);
    }
    // A component that never woke gets no OnDestroy.
    if (c.awake_ && cell->object != nullptr)
        RunGuarded("OnDestroy", &c, [&c] { c.OnDestroy(); });
    if (cell->object == nullptr)
        return;
    fixedList.Remove(c);
    updateList.Remove(c);
    lateList.Remove(c);
    GameObject& go = c.gameObject();
    // Detached before the erase below runs the destructor, so the cell no longer names an object
    // that is being freed.
    c.ClearLifeCell();
    auto it = std::find_if(go.components_.begin(), go.components_.end(),
                           [&c](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    if (it != go.components_.end())
        go.components_.erase(it);
}

void World::DestroyGameObjectNow(GameObject& object) {
    if (object.destroying_)
        return;
    std::vector<GameObject*> subtree;
    {
        std::vector<GameObject*> stack{&object};
        while (!stack.empty()) {
            GameObject* go = stack.back();
            stack.pop_back();
            subtree.push_back(go);
            // Pushing children in reverse makes them pop in order: for children A and B, A and its
            // whole subtree come before B.
            const auto& kids = go->transform().children();
            for (auto it = kids.rbegin(); it != kids.rend(); ++it)
                stack.push_back(&(*it)->gameObject());
        }
    }
    std::vector<LiveComponent> comps;
    for (GameObject* go : subtree) {
        // The whole subtree is marked before the first callback, so nothing in it can wake and a
        // nested destroy of one of its objects returns early.
        go->destroying_ = true;
        for (auto& c : go->components_)
            comps.push_back({c.get(), c->lifeCell()});
    }
    const auto rootCell = object.lifeCell();
    if (RunsCallbacks(object)) {
        // Separate passes put the OnDisable calls ahead of the first OnDestroy, and stopping
        // routines in between also catches those started by an OnDisable.
        for (LiveComponent& e : comps)
            if (e.alive())
                DisableComponent(*e.component);
        for (LiveComponent& e : comps)
            if (e.alive())
                if (auto* s = dynamic_cast<Script*>(e.component)) {
                    StopAllRoutines(*s);
                    CancelInvokes(*s, nullptr);
                }
        // Components that never woke are passed over, as are those whose own destruction is
        // already under way further up the call stack.
        for (LiveComponent& e : comps)
            if (e.alive() && e.component->awake_ && !e.component->destroying_) {
                e.component->destroying_ = true;
                RunGuarded("OnDestroy", e.component, [c = e.component] { c->OnDestroy(); });
            }
    }
    // A callback may have destroyed a parent of this object, which frees the object as part of
    // that subtree.
    if (rootCell->object == nullptr)
        return;
    // Free what is still below the root (a callback may have moved objects out or in).
    subtree.clear();
    {
        std::vector<GameObject*> stack{&object};
        while (!stack.empty()) {
            GameObject* go = stack.back();
            stack.pop_back();
            subtree.push_back(go);
            for (Transform* t : go->transform().children())
                stack.push_back(&t->gameObject());
        }
    }
    for (GameObject* go : subtree) {
        for (auto& c : go->components_) {
            // Objects moved in during the callbacks were not disabled above, so they may still be
            // in the lists.
            fixedList.Remove(*c);
            updateList.Remove(*c);
            lateList.Remove(*c);
            c->ClearLifeCell();
        }
        go->ClearLifeCell();
    }
    Transform& t = object.transform();
    // A child is held in its parent's list, a parentless object in its scene's root list; the one
    // that applies must forget it before it is freed.
    if (t.parent_ != nullptr)
        std::erase(t.parent_->children_, &t);
    else
        object.scene()->RemoveRoot(&object);
    t.parent_ = nullptr;
    // Ownership is gathered here first, so the objects are freed after the links between them have
    // been cut.
    std::vector<std::unique_ptr<GameObject>> owned;
    for (GameObject* go : subtree) {
        go->transform().children_.clear();
        go->transform().parent_ = nullptr;
        owned.push_back(go->scene()->Release(go));
    }
    owned.clear();
}

void World::FixedUpdatePhase() {
    fixedList.ForEach([this](Component& c) {
        // A component is listed as soon as it is enabled, so its Start may still be pending; it
        // gets no update before that.
        if (c.started_)
            RunGuarded("FixedUpdate", &c, [&c] { c.FixedUpdate(); });
    });
}

void World::StartPhase() {
    // Starts added by the starts themselves run in this same phase, after their batch's wakes.
    while (!pendingStarts_.empty()) {
        // Moved to a local because Start callbacks can queue more starts while this batch runs.
        std::vector<LiveComponent> batch = std::move(pendingStarts_);
        pendingStarts_.clear();
        // Entries destroyed since they were queued must not be read, not even by the sort.
        std::erase_if(batch, [](const LiveComponent& e) { return !e.alive(); });
        std::stable_sort(batch.begin(), batch.end(), [](const LiveComponent& a, const LiveComponent& b) {
            const int oa = a.component->type().executionOrder, ob = b.component->type().executionOrder;
            return oa != ob ? oa < ob : a.component->sequence_ < b.component->sequence_;
        });
        for (LiveComponent& e : batch) {
            if (!e.alive())
                continue;
            Component& c = *e.component;
            // Not active and enabled now: it is queued again when it is next enabled.
            if (c.started_ || !c.enabledState_ || c.destroying_)
                continue;
            if (DestroyQueued(c.gameObject()))
                continue;
            // A component disabled and re-enabled before its start is queued twice; setting the
            // flag before the call makes the second entry do nothing.
            c.started_ = true;
            RunGuarded("Start", &c, [&c] { c.Start(); });
        }
    }
}

void World::UpdatePhase() {
    updateList.ForEach([this](Component& c) {
        if (c.started_)
            RunGuarded("Update", &c, [&c] { c.Update(); });
    });
}

void World::LateUpdatePhase() {
    lateList.ForEach([this](Component& c) {
        if (c.started_)
            RunGuarded("LateUpdate", &c, [&c] { c.LateUpdate(); });
    });
}

void World::DeferredDestroyPhase() {
    // Repeats until a pass destroys nothing, so objects that an OnDestroy queues without delay
    // still go in this phase.
    for (bool again = true; again;) {
        again = false;
        std::vector<std::shared_ptr<LifeCell>> now;
        for (auto it = pendingDestroy_.begin(); it != pendingDestroy_.end();) {
            if (it->cell->object == nullptr) {
                it = pendingDestroy_.erase(it);
            } else if (it->due <= time.gameTime + kTimeSlack) {
                // Collected first and destroyed afterwards, because callbacks can add to
                // pendingDestroy_ and invalidate the iterator. The slack lets a due time of 12.5
                // count as reached at 12.4999995.
                now.push_back(it->cell);
                it = pendingDestroy_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& cell : now)
            if (cell->object != nullptr) {
                DestroyNow(*cell->object);
                again = true;
            }
    }
}

void World::SceneLoadPhase() {
    if (!hasPendingLoad)
        return;
    // Cleared before loading, so a request made by callbacks during the load stays pending for the
    // next phase.
    hasPendingLoad = false;
    const std::string name = std::move(pendingLoad);
    pendingLoad.clear();
    LoadSceneNow(name);
}

void World::MoveToScene(GameObject& root, Scene& scene) {
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        if (go->scene() != &scene) {
            Scene* old = go->scene();
            // Children are owned by the scene but are not in its root list, so a parentless top
            // object is the one to take off.
            if (go == &root && go->transform().parent() == nullptr)
                old->RemoveRoot(go);
            scene.Adopt(old->Release(go));
        }
        // Children are visited even when their parent was already in the target scene.
        for (Transform* t : go->transform().children())
            stack.push_back(&t->gameObject());
    }
}

bool World::LoadSceneNow(const std::string& name) {
    engine.RunStartupHooks();
    if (!loader) {
        Log::Error("Scene '" + name + "' cannot be loaded: no scene loader is installed");
        return false;
    }
    auto scene = std::make_unique<Scene>(name, Scene::Kind::Regular);
    // Holds back every wake until the loader has built the whole scene.
    OpenBatch();
    bool ok = false;
    const std::string failed = "Scene '" + name + "' failed to load";
    RunGuarded({.callee = "scene loader", .heading = failed}, [&] { ok = loader(name, *scene); });
    if (!ok) {
        // Drops the gathered activations, so nothing of the failed scene wakes.
        CloseBatch(false);
        Log::Error("Scene '" + name + "' could not be loaded; staying in scene '" + activeScene->name() +
                   "'");
        // Objects built before the failure never woke: free them without callbacks.
        DestroyRoots(*scene);
        return false;
    }
    // Taken directly instead of through CloseBatch, because the wake order is rebuilt from the
    // hierarchy below.
    std::vector<LiveComponent> batch = std::move(batches_.back());
    batches_.pop_back();
    activeScene->loaded_ = false;
    // The old scene is still the active one here, so its OnDestroy callbacks do not see the new
    // scene as active.
    DestroyRoots(*activeScene);
    // Held until the new scene is installed, so activeScene is valid while the old scene's
    // leftovers are freed.
    std::unique_ptr<Scene> old = std::move(activeScene);
    activeScene = std::move(scene);
    old.reset();
    // Objects the old scene's OnDestroy created in the dying scene go with it. The new scene wakes
    // in hierarchy order (sorted by execution order), plus anything else the loader activated.
    std::vector<LiveComponent> all;
    for (GameObject* root : activeScene->GetRootGameObjects())
        CollectActive(*root, all);
    // Components in the new scene were collected above; this adds those activated elsewhere, such
    // as in the persistent scene, without listing any twice.
    for (LiveComponent& e : batch)
        if (e.alive() && e.component->gameObject().scene() != activeScene.get())
            all.push_back(e);
    activeScene->loaded_ = true;
    RunActivation(std::move(all));
    sceneLoaded.Raise(*activeScene);
    return true;
}

void World::BroadcastApplication(const std::function<void(Script&)>& fn, std::string_view callback) {
    // Targets are gathered before the first call because a callback may change the hierarchy being
    // walked.
    std::vector<LiveComponent> targets;
    for (Scene* scene : {activeScene.get(), persistentScene.get()})
        for (GameObject* root : scene->GetRootGameObjects())
            root->VisitHierarchy(false, [&](Component& c) {
                if (dynamic_cast<Script*>(&c) != nullptr && c.awake_)
                    targets.push_back({&c, c.lifeCell()});
                return true;
            });
    for (LiveComponent& e : targets)
        if (e.alive())
            RunGuarded(callback, e.component, [&] { fn(static_cast<Script&>(*e.component)); });
}

void World::DestroyRoots(Scene& scene) {
    // Handles, not pointers: destroying one root can free another (an OnDestroy that destroys a
    // sibling, a template whose last holder dies with it).
    std::vector<Ref<GameObject>> roots;
    for (GameObject* root : scene.GetRootGameObjects())
        roots.emplace_back(root);
    for (const Ref<GameObject>& root : roots)
        if (GameObject* live = root.Get())
            DestroyGameObjectNow(*live);
}

void World::DestroyAllObjects() {
    // Templates go last, after the objects that may hold them.
    for (Scene* scene : {activeScene.get(), persistentScene.get(), templateScene.get()}) {
        scene->loaded_ = false;
        DestroyRoots(*scene);
    }
    // Emptied after the destruction, so requests made by the OnDestroy callbacks are discarded as
    // well.
    pendingDestroy_.clear();
    pendingStarts_.clear();
    invokes_.clear();
    // A running routine is on the call stack, and a coroutine frame may be destroyed only while it
    // is suspended.
    for (auto& s : routines_)
        if (!s->finished && !s->running)
            Finish(*s);
    CompactRoutines();
}

} // namespace engine::detail
