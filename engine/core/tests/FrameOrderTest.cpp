/*
 * Pins down when a component added at different points of a frame gets its first fixed step and
 * update, and what Instantiate returns when the clone destroys itself as it wakes. With a frame
 * delta of one fixed step, the counters of a Probe can be compared directly with the number of
 * frames stepped.
 */
#include "TestScripts.h"

#include "engine/core/Engine.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/ScopedLogCapture.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <functional>

namespace engine::testing {
namespace {

EngineOptions OneStepFrames() {
    EngineOptions o;
    o.seed = 1;
    o.frameDelta = 0.02;
    return o;
}

// Frames of exactly one fixed step each, so every frame owes every started component one step.
class FrameOrderTest : public ::testing::Test {
protected:
    FrameOrderTest() { Journal().clear(); }
    void Step(int frames = 1) { engine_.RunFrames(frames); }

private:
    // Declared before engine_, so it is built first and destroyed last and is in place while the
    // engine starts and shuts down.
    ScopedLogCapture log_;
    Engine engine_{OneStepFrames()};
};

// Runs its callbacks once, from its first update and its first fixed step.
class Spawner : public Script {
public:
    std::function<void()> onUpdate;
    std::function<void()> onFixedUpdate;
    void Update() override {
        // The member is emptied before the call, so the next update finds nothing to run.
        if (onUpdate)
            std::exchange(onUpdate, nullptr)();
    }
    void FixedUpdate() override {
        if (onFixedUpdate)
            std::exchange(onFixedUpdate, nullptr)();
    }
};

TEST_F(FrameOrderTest, StartComesBeforeTheFirstFixedStepSoNoStepIsLost) {
    Probe* early = GameObject::Create("Early")->AddComponent<Probe>("early");
    auto* spawner = GameObject::Create("Spawner")->AddComponent<Spawner>();
    Probe* fromUpdate = nullptr;
    Probe* fromFixed = nullptr;
    spawner->onUpdate = [&] { fromUpdate = GameObject::Create("FromUpdate")->AddComponent<Probe>("update"); };
    Step(5);
    EXPECT_EQ(early->fixedUpdates, 5) << "one per frame, the first frame included";
    EXPECT_EQ(early->updates, 5);
    ASSERT_NE(fromUpdate, nullptr);
    EXPECT_EQ(fromUpdate->fixedUpdates, 4) << "added in frame 1's update: a step in each later frame";

    spawner->onFixedUpdate = [&] {
        fromFixed = GameObject::Create("FromFixed")->AddComponent<Probe>("fixed");
    };
    // In this sixth frame the fixed step adds the Probe, too late for that step but in time for
    // the update after it, hence 1 update and 0 fixed steps.
    Step();
    ASSERT_NE(fromFixed, nullptr);
    EXPECT_EQ(fromFixed->updates, 1) << "started before the update of the frame that added it";
    EXPECT_EQ(fromFixed->fixedUpdates, 0);
    Step();
    EXPECT_EQ(fromFixed->fixedUpdates, 1);
}

// Destroys its own object as it wakes, as a second copy of a one-per-run manager does.
class SelfRemover : public Script {
public:
    void Awake() override { DestroyImmediate(&gameObject()); }
};

TEST_F(FrameOrderTest, InstantiateGivesNoneWhenTheCloneDestroyedItselfWhileWaking) {
    // Under the template holder the originals must not wake, or SelfRemover would destroy them as
    // it is added; the clones do wake.
    GameObject* original = GameObject::CreateIn(SceneManager::TemplateHolder(), "Manager");
    original->AddComponent<Probe>("kept");
    GameObject* child = GameObject::CreateIn(SceneManager::TemplateHolder(), "Child");
    child->transform().SetParent(&original->transform());
    // The child carries one as well, so a part of the clone goes away on its own besides the root.
    child->AddComponent<SelfRemover>();
    original->AddComponent<SelfRemover>();
    for (int form = 0; form < 3; ++form) {
        SCOPED_TRACE(form);
        GameObject* clone = form == 0   ? Instantiate(*original)
                            : form == 1 ? Instantiate(*original, nullptr, true)
                                        : Instantiate(*original, Vector3(1, 2, 3), Quaternion::Identity());
        EXPECT_EQ(clone, nullptr);
    }
    // One more frame, to see that nothing of the destroyed clones is still waiting to run.
    Step();
}

} // namespace
} // namespace engine::testing
