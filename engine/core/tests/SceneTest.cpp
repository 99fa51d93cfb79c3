/*
 * Tests scene loading, startup hooks and the objects that outlive a load. The fixture installs a
 * loader that fills the new scene according to its name, and a sceneLoaded listener that writes to
 * the Journal, so the order of teardown, wakes and notification can be read from one list.
 * LoadScene waits for the end of the frame, while LoadSceneNow does the same work inside the call.
 * The last two tests use EngineTest directly and destroy objects while the engine still has them
 * in its lists.
 */
#include "TestScripts.h"

#include "engine/core/ObjectOps.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/testing/EngineTest.h"

#include <gmock/gmock.h>

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

// Instantiates a template inside its own wake and checks the clone woke before the call returned.
class Spawner : public Script {
public:
    // Static because the loader creates the Spawner and passes it nothing; it has to be set before
    // the scene is loaded.
    static inline GameObject* tpl = nullptr;
    void Awake() override {
        GameObject* clone = Instantiate(*tpl, &transform());
        // The verdict is taken inside this Awake, so it shows the clone's state at the moment
        // Instantiate returned.
        Journal().push_back(clone->GetComponent<Probe>()->isAwake() ? "spawned awake" : "spawned asleep");
    }
};

class SceneTest : public EngineTest {
protected:
    SceneTest() {
        Journal().clear();
        SerialiseTestScripts();
        SceneManager::SetSceneLoader([this](const std::string& name, Scene& into) {
            // Recorded before the name is examined, so a failed load is listed too.
            loads.push_back(name);
            if (name == "Missing")
                return false;
            if (name == "Spawn") {
                GameObject::CreateIn(into, "Spawner")->AddComponent<Spawner>();
                return true;
            }
            GameObject* a = GameObject::CreateIn(into, name + "-A");
            a->AddComponent<Probe>(name + ".a");
            GameObject* b = GameObject::CreateIn(into, name + "-B");
            // Order -1 makes B wake, start and update before A although it is created second, so
            // the tests can tell sorting from creation order.
            b->AddComponent<OrderedProbe<-1>>(name + ".b");
            return true;
        });
        SceneManager::sceneLoaded().Add([this](Scene& s) { Journal().push_back("loaded " + s.name()); });
    }
    std::vector<std::string> loads;
};

TEST_F(SceneTest, LoadIsDeferredToEndOfFrameAndWakesTheWholeSceneFirst) {
    GameObject* old = GameObject::Create("Old");
    old->AddComponent<Probe>("old");
    GameObject* kept = GameObject::Create("Kept");
    kept->AddComponent<Probe>("kept");
    DontDestroyOnLoad(kept);
    Ref<GameObject> oldRef(old), keptRef(kept);
    Step();
    Journal().clear();

    SceneManager::LoadScene("Game");
    EXPECT_TRUE(loads.empty());
    // The frame's updates run first, the old scene is torn down next, then the new one wakes as a
    // whole, and the listener is told last. The kept Probe goes through this without being
    // disabled.
    Step();
    EXPECT_FALSE(oldRef);
    EXPECT_TRUE(keptRef);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Game");
    EXPECT_TRUE(SceneManager::GetActiveScene().isLoaded());
    EXPECT_THAT(Journal(),
                ElementsAre("old.Update", "kept.Update", "old.OnDisable", "old.OnDestroy", "Game.b.Awake",
                            "Game.b.OnEnable", "Game.a.Awake", "Game.a.OnEnable", "loaded Game"));
    Journal().clear();
    // B leads by its order of -1. The kept Probe updates before Game.a, having been there longer,
    // and gets no second Start.
    Step();
    EXPECT_THAT(Journal(),
                ElementsAre("Game.b.Start", "Game.a.Start", "Game.b.Update", "kept.Update", "Game.a.Update"));
}

TEST_F(SceneTest, InstantiateInsideAWakeOfASceneLoadWakesAtOnce) {
    Spawner::tpl = GameObject::CreateIn(SceneManager::TemplateHolder(), "Tpl");
    Spawner::tpl->AddComponent<Probe>("clone");
    ASSERT_TRUE(SceneManager::LoadSceneNow("Spawn"));
    // The clone's own entries stand before "spawned awake", so its wake ran nested in the
    // Spawner's instead of being queued behind it. No Step is needed.
    EXPECT_THAT(Journal(), ElementsAre("clone.Awake", "clone.OnEnable", "spawned awake", "loaded Spawn"));
}

TEST_F(SceneTest, FailedLoadLogsAndKeepsTheCurrentScene) {
    GameObject* stay = GameObject::Create("Stay");
    Ref<GameObject> ref(stay);
    SceneManager::LoadScene("Missing");
    Step();
    EXPECT_TRUE(ref);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Untitled");
    EXPECT_TRUE(log().Contains(LogLevel::Error, "Scene 'Missing' could not be loaded"));
}

TEST_F(SceneTest, StartupHooksRunOnceBeforeTheFirstLoad) {
    engine().AddStartupHook([] {
        Journal().push_back("hook");
        GameObject* manager = GameObject::Create("KXManager");
        manager->AddComponent<Probe>("manager");
        DontDestroyOnLoad(manager);
    });
    EXPECT_TRUE(engine().Boot("Game"));
    engine().Step();
    // The hook's line precedes the wake of the manager it creates and whatever the scene load
    // adds.
    EXPECT_EQ(Journal().front(), "hook");
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "hook"), 1);
    EXPECT_NE(FindFirstObjectByType<Probe>(), nullptr);
    // The manager is made before the first scene is loaded and survives that load as the single
    // root here.
    EXPECT_EQ(SceneManager::DontDestroyOnLoadScene().rootCount(), 1);
    EXPECT_EQ(SceneManager::DontDestroyOnLoadScene().GetRootGameObjects()[0]->name(), "KXManager");
}

TEST_F(SceneTest, DontDestroyOnLoadOfAChildKeepsItsRoot) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child");
    child->transform().SetParent(&root->transform());
    // Called on a child, the request applies to its root, so the whole hierarchy moves and the
    // parent link is kept; a warning is logged.
    DontDestroyOnLoad(child);
    EXPECT_EQ(root->scene(), &SceneManager::DontDestroyOnLoadScene());
    EXPECT_EQ(child->scene(), &SceneManager::DontDestroyOnLoadScene());
    EXPECT_TRUE(log().Contains(LogLevel::Warning, "not a root"));
}

} // namespace
} // namespace engine::testing

namespace engine::testing {
namespace {

// Destroys another root object from its own OnDestroy.
class TakesSiblingDown : public Script {
public:
    // A handle rather than a raw pointer, so if the sibling was destroyed first, Get returns null
    // and OnDestroy does nothing.
    Ref<GameObject> sibling;
    void OnDestroy() override {
        if (GameObject* s = sibling.Get())
            DestroyImmediate(s);
    }
};

// A root freed by another root's OnDestroy must not be visited again, on a scene load or at shutdown.
TEST_F(EngineTest, RootsDestroyedByAnotherRootsOnDestroyAreSkipped) {
    // The scene load comes first because the engine cannot be used for another round after
    // Shutdown.
    for (bool shutdown : {false, true}) {
        GameObject* first = GameObject::Create("First");
        // Created after First, so it is still waiting its turn when First's OnDestroy removes it.
        GameObject* second = GameObject::Create("Second");
        second->AddComponent<Probe>("second");
        first->AddComponent<TakesSiblingDown>()->sibling = second;
        Ref<GameObject> watched = second;
        Step();
        if (shutdown) {
            engine().Shutdown();
        } else {
            SceneManager::SetSceneLoader([](const std::string&, Scene&) { return true; });
            ASSERT_TRUE(SceneManager::LoadSceneNow("Next"));
        }
        EXPECT_FALSE(watched) << (shutdown ? "shutdown" : "scene load");
    }
}

// Components queued to start whose object was destroyed at once are dropped before the start pass.
TEST_F(EngineTest, ImmediateDestructionBeforeTheFirstStartLeavesNoStaleStart) {
    Journal().clear();
    std::vector<GameObject*> objects;
    for (const char* label : {"a", "b", "c", "d"}) {
        objects.push_back(GameObject::Create(label));
        objects.back()->AddComponent<OrderedProbe<-3>>(label);
        // Each object queues two scripts with different orders, so destroying one object removes
        // entries from two separate places in the start queue.
        objects.back()->AddComponent<Probe>(std::string(label) + "2");
    }
    DestroyImmediate(objects[1]);
    DestroyImmediate(objects[2]);
    Step();
    std::vector<std::string> starts;
    for (const auto& line : Journal())
        if (line.ends_with(".Start"))
            starts.push_back(line);
    // Both -3 scripts of the surviving objects start before their plain Probes, and b and c leave
    // no trace in either group.
    EXPECT_THAT(starts, ElementsAre("a.Start", "d.Start", "a2.Start", "d2.Start"));
}

} // namespace
} // namespace engine::testing
