/*
 * Pins down when script callbacks run from creation to destruction, and in what order. Tests build
 * objects, move time on with Step or Advance, and compare the shared Journal, to which the scripts
 * append a line per callback, with an exact sequence. Awake and OnEnable happen inside the call
 * that makes a script active and enabled, unless an ActivationBatch holds them back; Start and the
 * updates wait for a frame. Destroy takes effect at the end of a frame, DestroyImmediate at once,
 * and Ref handles show which objects are left.
 */
#include "TestScripts.h"

#include "engine/core/ActivationBatch.h"
#include "engine/core/Application.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/detail/World.h"
#include "engine/testing/EngineTest.h"

#include <gmock/gmock.h>

#include <set>
#include <stdexcept>

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class LifecycleTest : public EngineTest {
protected:
    // The journal is shared between tests, so entries from an earlier one would break the exact
    // comparisons.
    LifecycleTest() { Journal().clear(); }
};

TEST_F(LifecycleTest, InstanceIdsAreUniqueAndNegative) {
    std::set<int32_t> ids;
    for (int i = 0; i < 100; ++i) {
        GameObject* go = GameObject::Create();
        EXPECT_LT(go->GetInstanceID(), 0);
        ids.insert(go->GetInstanceID());
        ids.insert(go->AddComponent<Idle>()->GetInstanceID());
    }
    // Objects and components draw on one id space: 100 objects and 100 Idle components must give
    // 200 distinct values, or the set would be smaller.
    EXPECT_EQ(ids.size(), 200u);
}

TEST_F(LifecycleTest, RefReadsMissingAfterDeferredDestroyCompletes) {
    GameObject* go = GameObject::Create("Doomed");
    Ref<GameObject> ref(go);
    Ref<Probe> probe(go->AddComponent<Probe>());
    Ref<Script> asBase = probe; // converting from Ref<Derived>
    EXPECT_TRUE(ref);
    EXPECT_EQ(asBase.As<Probe>().Get(), probe.Get());
    // As on a handle whose target has another type gives a null handle rather than a wrongly typed
    // pointer.
    EXPECT_EQ(asBase.As<Idle>().Get(), nullptr);

    Destroy(go);
    EXPECT_TRUE(ref) << "destruction waits for the end of the frame";
    Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(probe.Get(), nullptr);
    EXPECT_EQ(asBase, nullptr);
    // A handle whose target has gone compares equal to one built from nullptr, so callers need not
    // tell the two cases apart.
    EXPECT_EQ(Ref<GameObject>(nullptr), ref);
}

TEST_F(LifecycleTest, AwakeAndEnableRunInsideAddComponentStartBeforeFirstUpdate) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Probe>("p");
    EXPECT_THAT(Journal(), ElementsAre("p.Awake", "p.OnEnable"));
    Step();
    Step();
    // The first Step adds Start and then Update, the second just Update, so Start comes once and
    // in the same frame as the first update.
    EXPECT_THAT(Journal(), ElementsAre("p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.Update"));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivationAndEnablesOnEach) {
    GameObject* parent = GameObject::Create("Parent");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("Child");
    child->transform().SetParent(&parent->transform());
    // The child is active on itself, but its parent is not, so AddComponent leaves the Probe
    // asleep and a Step does not change that.
    Probe* p = child->AddComponent<Probe>("c");
    Step();
    EXPECT_THAT(Journal(), IsEmpty());
    EXPECT_FALSE(p->isAwake());

    parent->SetActive(true);
    EXPECT_THAT(Journal(), ElementsAre("c.Awake", "c.OnEnable"));
    // The second round adds OnDisable and OnEnable but no Awake, which runs once in a component's
    // life.
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_THAT(Journal(), ElementsAre("c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable"));
}

TEST_F(LifecycleTest, DisabledBehaviourWakesWhenFirstEnabled) {
    GameObject* go = GameObject::Create("A");
    go->SetActive(false);
    Probe* p = go->AddComponent<Probe>("p");
    // Disabled before the object is activated, so both conditions for a wake have to be met;
    // activation by itself meets one of them.
    p->SetEnabled(false);
    go->SetActive(true);
    EXPECT_THAT(Journal(), IsEmpty());
    p->SetEnabled(true);
    EXPECT_THAT(Journal(), ElementsAre("p.Awake", "p.OnEnable"));
}

TEST_F(LifecycleTest, StartRunsOnceOnlyWhileActiveAndEnabled) {
    GameObject* go = GameObject::Create("A");
    Probe* p = go->AddComponent<Probe>("p");
    p->SetEnabled(false);
    // The Probe has woken but not started. Start stays pending through these three frames and runs
    // in the first frame after it is enabled again.
    Step(3);
    EXPECT_FALSE(p->hasStarted());
    EXPECT_EQ(p->updates, 0);
    p->SetEnabled(true);
    Step();
    p->SetEnabled(false);
    p->SetEnabled(true);
    Step();
    EXPECT_THAT(Journal(), ElementsAre("p.Awake", "p.OnEnable", "p.OnDisable", "p.OnEnable", "p.Start",
                                       "p.Update", "p.OnDisable", "p.OnEnable", "p.Update"));
}

TEST_F(LifecycleTest, DisabledComponentsGetNoUpdates) {
    GameObject* go = GameObject::Create("A");
    Probe* p = go->AddComponent<Probe>();
    Step(2);
    p->SetEnabled(false);
    Step(5);
    EXPECT_EQ(p->updates, 2);
    EXPECT_EQ(p->lateUpdates, 2);
    go->SetActive(false);
    // Enabled again, but on an inactive object: updates need both, so the count stays at 2.
    p->SetEnabled(true);
    Step(2);
    EXPECT_EQ(p->updates, 2);
}

// Wake, start and update order follow kExecutionOrder, whatever the attach order.
TEST_F(LifecycleTest, ExecutionOrderSortsWakeStartAndUpdateWithinABatch) {
    GameObject* go = GameObject::Create("Managers");
    // Held inactive while the scripts are attached. On an active object each AddComponent would
    // wake its script at once, in attach order, and there would be nothing to sort.
    go->SetActive(false);
    go->AddComponent<OrderedProbe<0>>("zero");
    go->AddComponent<OrderedProbe<-10>>("m10");
    go->AddComponent<OrderedProbe<-20>>("m20");
    go->AddComponent<OrderedProbe<-15>>("m15");
    go->AddComponent<OrderedProbe<-100>>("m100");
    go->SetActive(true);
    Step();
    EXPECT_THAT(Journal(),
                ElementsAre("m100.Awake", "m100.OnEnable", "m20.Awake", "m20.OnEnable", "m15.Awake",
                            "m15.OnEnable", "m10.Awake", "m10.OnEnable", "zero.Awake", "zero.OnEnable",
                            "m100.Start", "m20.Start", "m15.Start", "m10.Start", "zero.Start", "m100.Update",
                            "m20.Update", "m15.Update", "m10.Update", "zero.Update"));
}

TEST_F(LifecycleTest, BatchRunsAllWakesAfterEverythingExists) {
    GameObject* a = nullptr;
    {
        // The wakes run when the batch goes out of scope. They are sorted then, so b with order -5
        // wakes before a, although a was attached first.
        ActivationBatch batch;
        a = GameObject::Create("A");
        a->AddComponent<Probe>("a");
        EXPECT_THAT(Journal(), IsEmpty()) << "no wake while the batch is open";
        GameObject* b = GameObject::Create("B");
        b->AddComponent<OrderedProbe<-5>>("b");
    }
    EXPECT_THAT(Journal(), ElementsAre("b.Awake", "b.OnEnable", "a.Awake", "a.OnEnable"));
}

// A second copy of a singleton destroys its own object during its wake.
class SelfDestroyer : public Script {
public:
    // Puts this wake ahead of the Probe on the same object, even though that Probe is attached
    // first.
    static constexpr int kExecutionOrder = -20;
    void Awake() override {
        Journal().push_back("killer.Awake");
        // Nothing after this call may use the component, as its own object is being destroyed.
        DestroyImmediate(&gameObject());
    }
};

TEST_F(LifecycleTest, DestroyImmediateDuringWakeStopsTheRemainingWakes) {
    GameObject* go = GameObject::Create("Dup");
    go->SetActive(false);
    go->AddComponent<Probe>("later");
    go->AddComponent<SelfDestroyer>();
    GameObject* other = GameObject::Create("Other");
    other->SetActive(false);
    other->AddComponent<Probe>("other");
    Ref<GameObject> ref(go);
    {
        // One batch collects the wakes of both objects. The killer goes first, the Probe "later"
        // is dropped with its object, and "other" must still wake.
        ActivationBatch batch;
        go->SetActive(true);
        other->SetActive(true);
    }
    EXPECT_FALSE(ref);
    EXPECT_THAT(Journal(), ElementsAre("killer.Awake", "other.Awake", "other.OnEnable"));
}

// Asks for its own destruction from Awake, but with the deferred Destroy, so the object still
// exists when the next frame begins.
class DeferredSelfDestroyer : public Script {
public:
    void Awake() override { Destroy(&gameObject()); }
    void Start() override { Journal().push_back("dup.Start"); }
};

TEST_F(LifecycleTest, ObjectDestroyedDuringItsWakeNeverStarts) {
    GameObject* go = GameObject::Create("Dup");
    go->AddComponent<DeferredSelfDestroyer>();
    Ref<GameObject> ref(go);
    Step();
    EXPECT_FALSE(ref);
    // Scripts already started still get their updates in the frame of their destruction, as the
    // next test shows, but a pending Start is skipped.
    EXPECT_THAT(Journal(), IsEmpty());
}

TEST_F(LifecycleTest, DestroyRunsDisableThenDestroyAtEndOfFrameChildrenIncluded) {
    GameObject* parent = GameObject::Create("P");
    parent->AddComponent<Probe>("p");
    GameObject* child = GameObject::Create("C");
    child->transform().SetParent(&parent->transform());
    child->AddComponent<Probe>("c");
    GameObject* inactiveChild = GameObject::Create("I");
    inactiveChild->SetActive(false);
    inactiveChild->transform().SetParent(&parent->transform());
    inactiveChild->AddComponent<Probe>("never");
    Ref<GameObject> c(child), i(inactiveChild);
    // Gets the wakes and starts out of the way, so that after the clear the journal holds just the
    // frame in which the objects are destroyed.
    Step();
    Journal().clear();
    Destroy(parent);
    EXPECT_TRUE(c);
    Step();
    EXPECT_FALSE(c);
    EXPECT_FALSE(i);
    // Updates still ran this frame; the one that never woke gets no OnDestroy.
    EXPECT_THAT(Journal(), ElementsAre("p.Update", "c.Update", "p.OnDisable", "c.OnDisable", "p.OnDestroy",
                                       "c.OnDestroy"));
    // The parent was the one root in the scene; its children went with it instead of becoming
    // roots.
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 0);
}

TEST_F(LifecycleTest, DelayedDestroyFollowsGameTimeAndIgnoresMissingObjects) {
    GameObject* go = GameObject::Create("Boulder");
    Ref<GameObject> ref(go);
    Destroy(go, 0.5f);
    // 0.4 s is short of the 0.5 s delay; the next 0.2 s brings the total to 0.6 s and passes it.
    Advance(0.4);
    EXPECT_TRUE(ref);
    Advance(0.2);
    EXPECT_FALSE(ref);
    // Get returns null here, and Destroy has to accept that even with a delay.
    Destroy(ref.Get(), 20.f); // already gone: a no-op
    Step();
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsTheObject) {
    GameObject* go = GameObject::Create("A");
    Probe* p = go->AddComponent<Probe>("p");
    Ref<Probe> ref(p);
    Destroy(p);
    Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    // The one component left is the Transform.
    EXPECT_EQ(go->componentCount(), 1u);
    Destroy(&go->transform()); // refused: the transform belongs to the object
    EXPECT_TRUE(log().Contains(LogLevel::Error, "Cannot destroy the Transform"));
}

class Thrower : public Script {
public:
    void Awake() override { throw std::runtime_error("bad wake"); }
    void Update() override {
        // Counted before the throw, so the total shows how often Update was entered. It reaches 2
        // after two frames: neither the failed Awake nor the first failed Update takes the script
        // out of the update loop.
        ++updates;
        throw std::runtime_error("bad update");
    }
    int updates = 0;
};

TEST_F(LifecycleTest, ExceptionsFromCallbacksAreLoggedWithComponentAndObjectAndFrameGoesOn) {
    GameObject* go = GameObject::Create("Bomb");
    Thrower* t = go->AddComponent<Thrower>();
    Probe* p = GameObject::Create("Bystander")->AddComponent<Probe>();
    Step(2);
    EXPECT_TRUE(log().Contains(LogLevel::Error, "Exception in Awake of Thrower on 'Bomb': bad wake"));
    EXPECT_TRUE(log().Contains(LogLevel::Error, "Exception in Update of Thrower on 'Bomb': bad update"));
    EXPECT_EQ(t->updates, 2);
    EXPECT_EQ(p->updates, 2);
}

TEST_F(LifecycleTest, ComponentsWithoutPerFrameCallbacksAreNotVisited) {
    for (int i = 0; i < 100; ++i)
        GameObject::Create()->AddComponent<Idle>();
    GameObject::Create()->AddComponent<Probe>();
    auto& w = engine().world();
    // The 100 Idle scripts are not entered in the per-frame lists at all, so they add nothing to
    // the cost of a frame; the single entry is the Probe.
    EXPECT_EQ(w.updateList.size(), 1u);
    EXPECT_EQ(w.fixedList.size(), 1u);
    EXPECT_EQ(ComponentType::Of<Idle>().callbacks, 0u);
    EXPECT_EQ(ComponentType::Of<Probe>().callbacks,
              kCallStart | kCallFixedUpdate | kCallUpdate | kCallLateUpdate);
    EXPECT_EQ(ComponentType::Of<OrderedProbe<-12>>().executionOrder, -12);
    EXPECT_EQ(ComponentType::Of<Probe>().name, "Probe");
}

TEST_F(LifecycleTest, QuitCallbacksThenDestructionWhileQuitting) {
    struct QuitWatcher : Script {
        void OnApplicationQuit() override { Journal().push_back("quit"); }
        void OnDestroy() override {
            // Records the quitting state at the moment of destruction, which is how the journal
            // tells an ordinary destroy from one during shutdown.
            Journal().push_back(Application::IsQuitting() ? "destroy(quitting)" : "destroy");
        }
    };
    GameObject::Create("Early")->AddComponent<QuitWatcher>();
    GameObject* gone = GameObject::Create("Gone2");
    gone->AddComponent<QuitWatcher>();
    // Destroyed before shutdown, so this watcher logs a plain "destroy" and is no longer there to
    // receive the quit callback.
    DestroyImmediate(gone);
    EXPECT_THAT(Journal(), ElementsAre("destroy"));
    EXPECT_FALSE(Application::IsQuitting());
    engine().Shutdown();
    EXPECT_THAT(Journal(), ElementsAre("destroy", "quit", "destroy(quitting)"));
}

TEST_F(LifecycleTest, PauseReachesWokenScriptsOnActiveObjectsOnly) {
    GameObject::Create("On")->AddComponent<Probe>("on");
    GameObject* off = GameObject::Create("Off");
    off->SetActive(false);
    // This Probe never woke, so it is left out of both pause callbacks.
    off->AddComponent<Probe>("off");
    Journal().clear();
    engine().SetPaused(true);
    engine().SetPaused(true); // no change, no callback
    engine().SetPaused(false);
    EXPECT_THAT(Journal(), ElementsAre("on.Pause(true)", "on.Pause(false)"));
}

TEST_F(LifecycleTest, TemplatesRunNoCallbacks) {
    GameObject* tpl = GameObject::CreateIn(SceneManager::TemplateHolder(), "Tpl");
    Probe* p = tpl->AddComponent<Probe>("tpl");
    tpl->SetActive(false);
    tpl->SetActive(true);
    Step(2);
    EXPECT_TRUE(tpl->isTemplate());
    EXPECT_THAT(Journal(), IsEmpty());
    EXPECT_EQ(p->updates, 0);
    // The search passes over templates even with true as its argument.
    EXPECT_EQ(FindFirstObjectByType<Probe>(true), nullptr);
}

} // namespace
} // namespace engine::testing
