/*
 * Checks what KXBehaviour gives its subclasses: shared references to the main services, delayed
 * callbacks, screen scale and a clean-up hook that stays silent on quit. The references are static
 * and found by searching the scene when a behaviour wakes, so tests clear them or load a scene
 * before looking. Callbacks belong to the object they were started on and end with it. Probe is
 * the smallest subclass, used to trigger the search, to start callbacks and to count clean-ups.
 */
#include "game/tests/GameFixture.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"

#include <gtest/gtest.h>

#include <functional>

namespace game_test {
namespace {

// A component to wake and to time callbacks on.
class Probe : public KXBehaviour {
public:
    // Static, so the count outlives the destroyed probes. It also carries over between tests, and
    // a test that reads it must set it to 0 first.
    static inline int cleanUps = 0;
    void OnDestroyNotQuitting() override { ++cleanUps; }
};

using Walk = GameTest;

// Where each service sits, as (root index, depth); -1 leaves it out. The walk takes, for each
// service, the first component in root order and depth first within a root, inactive included.
TEST_F(Walk, FillsEachReferenceFromTheFirstRootHoldingIt) {
    struct Case {
        const char* name;
        bool splitAcrossRoots;
        bool inactiveHolder;
        bool camMissing;
    } cases[] = {
        {"all five under one root", false, false, false},
        {"split across roots", true, false, false},
        {"inactive holders are searched", true, true, false},
        {"a missing one stays missing", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each row, since references found for an earlier row would make the search
        // look successful without running.
        KXBehaviour::GAME = nullptr;
        KXBehaviour::DATAMANAGER = nullptr;
        KXBehaviour::RESOURCESMANAGER = nullptr;
        KXBehaviour::PLAYER = nullptr;
        KXBehaviour::CAM = nullptr;
        std::vector<engine::GameObject*> made;
        engine::GameObject* first = engine::GameObject::Create("First");
        // Inactive from the start, so services placed under it stay asleep when they are added. In
        // the first row this leaves the search to objects outside this root.
        first->SetActive(false);
        made.push_back(first);
        // Gives each service its own place. Without the split it lies two levels below First,
        // under a Group of its own; with it, one level below a new root. The inactive rows switch
        // off only the inner object, so the root stays active.
        auto holder = [&](const char* name) -> engine::GameObject& {
            if (!c.splitAcrossRoots)
                return *Child(*Child(*first, "Group"), name);
            engine::GameObject* r = engine::GameObject::Create(name);
            made.push_back(r);
            engine::GameObject* inner = Child(*r, "Inner");
            inner->SetActive(!c.inactiveHolder);
            return *inner;
        };
        Game* g = holder("G").AddComponent<Game>();
        DataManager* d = holder("D").AddComponent<DataManager>();
        ResourcesManager* rm = holder("R").AddComponent<ResourcesManager>();
        Player* p = holder("P").AddComponent<Player>();
        Cam* camera = c.camMissing ? nullptr : holder("C").AddComponent<Cam>();
        // A later root with a second Game must not win.
        engine::GameObject* later = engine::GameObject::Create("Later");
        made.push_back(later);
        later->SetActive(false);
        later->AddComponent<Game>();
        // Wakes the second Game before the waker exists. In rows where the real services sleep,
        // this one is awake first, yet the reference must still go to the Game in the earlier
        // root.
        later->SetActive(true);

        engine::GameObject* waker = engine::GameObject::Create("Waker");
        made.push_back(waker);
        waker->AddComponent<Probe>();

        EXPECT_EQ(KXBehaviour::GAME.Get(), g);
        EXPECT_EQ(KXBehaviour::DATAMANAGER.Get(), d);
        EXPECT_EQ(KXBehaviour::RESOURCESMANAGER.Get(), rm);
        EXPECT_EQ(KXBehaviour::PLAYER.Get(), p);
        EXPECT_EQ(KXBehaviour::CAM.Get(), camera);
        // One missing service is enough for IsInit to be false, even though the other four were
        // found.
        EXPECT_EQ(KXBehaviour::IsInit(), !c.camMissing);
        // Removes the row's roots at once, so that the next row's search does not find these
        // services first.
        for (engine::GameObject* go : made)
            engine::DestroyImmediate(go);
    }
}

// The second load replaces the scene that the references point into. They must then lead to the
// Game under the first root of the new scene and not keep the destroyed one.
TEST_F(Walk, DestroyedServicesReadAsMissingAndAreFilledFromTheNextScene) {
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Game"));
    Game* before = KXBehaviour::GAME.Get();
    ASSERT_NE(before, nullptr);
    EXPECT_TRUE(KXBehaviour::IsInit());
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Game"));
    ASSERT_TRUE(KXBehaviour::IsInit());
    EXPECT_FALSE(KXBehaviour::GAME->isDestroyed());
    EXPECT_EQ(KXBehaviour::GAME.Get(),
              engine::SceneManager::GetActiveScene().GetRootGameObjects()[0]->GetComponent<Game>());
}

using InvokeCallbackTest = GameTest;

// With a delay of 1.5 s, a wait of 1.3 s is too short and 1.6 s is enough, but at time scale 0
// that holds only for the real-time clock. Even delay 0 waits for the next frame, so a caller can
// rely on its own code finishing before the callback runs.
TEST_F(InvokeCallbackTest, FiresOnALaterFrameOnTheChosenClock) {
    struct Case {
        const char* name;
        float delay;
        bool realTime;
        float timeScale;
        double wait;
        bool fires;
    } cases[] = {
        {"delay 0 fires on the next frame", 0.f, false, 1.f, 1.0 / 60.0, true},
        {"game time holds at time scale 0", 1.5f, false, 0.f, 3.0, false},
        {"real time runs at time scale 0", 1.5f, true, 0.f, 1.6, true},
        {"game time fires after the delay", 1.5f, false, 1.f, 1.6, true},
        {"not before the delay", 1.5f, false, 1.f, 1.3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* go = engine::GameObject::Create("Timer");
        Probe* probe = go->AddComponent<Probe>();
        engine::Time::SetTimeScale(c.timeScale);
        int calls = 0;
        probe->InvokeCallback(
            c.delay, [&calls] { ++calls; }, c.realTime);
        EXPECT_EQ(calls, 0) << "never inside the call";
        Advance(c.wait);
        EXPECT_EQ(calls, c.fires ? 1 : 0);
        if (c.fires) {
            Advance(0.5);
            EXPECT_EQ(calls, 1) << "once";
        }
        engine::Time::SetTimeScale(1.f);
        // In rows where nothing fired, the callback is still waiting and holds a reference to this
        // row's calls variable. Destroying the object drops it before that variable goes out of
        // scope.
        engine::DestroyImmediate(go);
    }
}

TEST_F(InvokeCallbackTest, IsDroppedWhenTheObjectGoesAwayFirst) {
    struct Case {
        const char* name;
        std::function<void(engine::GameObject&)> before;
    } cases[] = {
        {"deactivated", [](engine::GameObject& go) { go.SetActive(false); }},
        {"destroyed", [](engine::GameObject& go) { engine::DestroyImmediate(&go); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* go = engine::GameObject::Create("Timer");
        int calls = 0;
        go->AddComponent<Probe>()->InvokeCallback(0.5f, [&calls] { ++calls; });
        // One frame passes first, so the callback is already waiting when its object goes away,
        // with most of the 0.5 s left.
        Step();
        c.before(*go);
        Advance(1.0);
        EXPECT_EQ(calls, 0);
    }
    // Reactivating does not bring a dropped callback back.
    engine::GameObject* go = engine::GameObject::Create("Again");
    Probe* probe = go->AddComponent<Probe>();
    int calls = 0;
    probe->InvokeCallback(0.5f, [&calls] { ++calls; });
    // Off and on again with no frame between, so the drop must happen at deactivation itself and
    // not at a later check of the active state.
    go->SetActive(false);
    go->SetActive(true);
    Advance(1.0);
    EXPECT_EQ(calls, 0);
}

// A callback asked for while the object is inactive is refused, not put off: activating the object
// before the next frame does not revive it. The warning names the object, so the lost call can be
// traced.
TEST_F(InvokeCallbackTest, OnAnInactiveObjectWarnsAndDrops) {
    engine::GameObject* go = engine::GameObject::Create("Sleeping");
    Probe* probe = go->AddComponent<Probe>();
    go->SetActive(false);
    int calls = 0;
    probe->InvokeCallback(0.f, [&calls] { ++calls; });
    go->SetActive(true);
    Advance(0.5);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, "\"Sleeping\""));
}

// Multiplying each scale by its reference size, 1248 wide or 2688 high, must give back the current
// screen size.
TEST_F(InvokeCallbackTest, ScreenScaleIsAgainstTheReferenceResolution) {
    EXPECT_FLOAT_EQ(KXBehaviour::ScreenScaleW() * 1248.f, static_cast<float>(engine::Screen::width()));
    EXPECT_FLOAT_EQ(KXBehaviour::ScreenScaleH() * 2688.f, static_cast<float>(engine::Screen::height()));
}

using QuitGuard = GameTest;

TEST_F(QuitGuard, CleanUpRunsOnDestructionButNotWhileQuitting) {
    Probe::cleanUps = 0;
    engine::GameObject* a = engine::GameObject::Create("A");
    a->AddComponent<Probe>();
    engine::DestroyImmediate(a);
    EXPECT_EQ(Probe::cleanUps, 1);
    engine::GameObject::Create("B")->AddComponent<Probe>();
    // Lets B live through a normal frame, so that Shutdown is what ends it. The count stays at the
    // 1 that came from A.
    Step();
    engine().Shutdown();
    EXPECT_EQ(Probe::cleanUps, 1);
}

} // namespace
} // namespace game_test
