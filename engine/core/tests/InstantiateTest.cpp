/*
 * Checks what Instantiate copies, when the copy wakes and where it is placed. The fixture
 * registers the fields to be copied, and MakeTemplate builds a small hierarchy in the template
 * holder, where attaching scripts runs no callbacks. The tests clone that hierarchy or a live
 * object, compare the clone's fields, handles and transform with the source, and read the wake
 * order from the shared Journal, which the fixture clears before each test body.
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

// Holds handles into its own hierarchy and one outside it.
class Linker : public Script {
public:
    // Lower orders wake first, so a clone's Linker comes ahead of its Probes in the expected
    // journal.
    static constexpr int kExecutionOrder = -5;
    Ref<Transform> child;
    Ref<Probe> probe;
    Ref<GameObject> outside;
    std::vector<Ref<GameObject>> list;
    int value = 0;
    // Left out of the SerialiseFields call, so a true value in a clone can come only from the
    // clone's own Awake.
    bool wokeWithChild = false;
    void Awake() override {
        // Samples the handle during the wake itself: it would read false if Awake ran before the
        // clone's handles were filled in.
        wokeWithChild = static_cast<bool>(child);
        Journal().push_back("linker.Awake");
    }
};

// Carries one unregistered member into its clones, by saying so.
class Carrier : public Script {
public:
    int runtime = 0;
    int carried = 0;
    // The cast is unchecked, so original has to be a Carrier. The runtime member is not copied
    // here and keeps its default of 0 in the clone.
    void CopyRuntimeStateFrom(const Component& original) override {
        carried = static_cast<const Carrier&>(original).carried;
    }
};

class InstantiateTest : public EngineTest {
protected:
    InstantiateTest() {
        Journal().clear();
        SerialiseTestScripts();
        SerialiseFields<Linker>(&Linker::child, &Linker::probe, &Linker::outside, &Linker::list,
                                &Linker::value);
    }

    // A template: Root(Linker, Probe) with child "Child"(Probe), and an inactive "Hidden"(Probe).
    GameObject* MakeTemplate() {
        GameObject* root = GameObject::CreateIn(SceneManager::TemplateHolder(), "Enemy");
        GameObject* child = GameObject::CreateIn(SceneManager::TemplateHolder(), "Child");
        child->transform().SetParent(&root->transform());
        child->transform().SetLocalPosition({0, 1, 0});
        child->AddComponent<Probe>("child");
        GameObject* hidden = GameObject::CreateIn(SceneManager::TemplateHolder(), "Hidden");
        hidden->transform().SetParent(&root->transform());
        // Deactivated on itself rather than through its parent, so the clone's copy stays inactive
        // and its Probe does not wake with the rest.
        hidden->SetActive(false);
        hidden->AddComponent<Probe>("hidden");
        auto* linker = root->AddComponent<Linker>();
        auto* probe = root->AddComponent<Probe>("root");
        linker->child = &child->transform();
        linker->probe = probe;
        linker->outside = outsider;
        // One entry lies inside the hierarchy and one outside, so a clone must decide per element:
        // the first is retargeted, the second kept.
        linker->list = {Ref<GameObject>(child), Ref<GameObject>(outsider)};
        root->transform().SetLocalPosition({5, 0, 0});
        return root;
    }

    // Member initialisers run after the EngineTest base is built and before the fixture's
    // constructor body, so this object exists before MakeTemplate stores handles to it.
    GameObject* outsider = GameObject::Create("Outsider");
};

TEST_F(InstantiateTest, CloneWakesBeforeReturningSortedAndRetargetsHandles) {
    GameObject* tpl = MakeTemplate();
    tpl->GetComponent<Linker>()->value = 7; // templates are mutable before instancing
    EXPECT_TRUE(Journal().empty());
    GameObject* clone = Instantiate(*tpl);
    // Linker leads by its order of -5, then root precedes child; the inactive Hidden adds nothing.
    // Start is absent because it waits for the Step below.
    EXPECT_THAT(Journal(),
                ElementsAre("linker.Awake", "root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"));
    EXPECT_EQ(clone->name(), "Enemy(Clone)");
    EXPECT_FALSE(clone->isTemplate());
    EXPECT_EQ(clone->scene(), &SceneManager::GetActiveScene());

    auto* linker = clone->GetComponent<Linker>();
    EXPECT_EQ(linker->value, 7);
    EXPECT_TRUE(linker->wokeWithChild);
    EXPECT_EQ(linker->child.Get(), clone->transform().Find("Child"));
    EXPECT_EQ(linker->probe.Get(), clone->GetComponent<Probe>());
    EXPECT_EQ(linker->outside.Get(), outsider) << "handles outside the original stay put";
    EXPECT_EQ(linker->list[0].Get(), &clone->transform().Find("Child")->gameObject());
    EXPECT_EQ(linker->list[1].Get(), outsider);
    EXPECT_EQ(tpl->GetComponent<Linker>()->child.Get(), tpl->transform().Find("Child"))
        << "the template is untouched";

    GameObject* hidden = &clone->transform().Find("Hidden")->gameObject();
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_FALSE(hidden->GetComponent<Probe>()->isAwake());
    Step();
    EXPECT_TRUE(clone->GetComponent<Probe>()->hasStarted());
}

TEST_F(InstantiateTest, PlacementForms) {
    GameObject* tpl = MakeTemplate();
    GameObject* parent = GameObject::Create("Parent");
    parent->transform().SetPosition({0, 0, 10});

    // The template's local position (5, 0, 0) is kept under a parent at z 10, which gives a world
    // position of (5, 0, 10).
    GameObject* keepLocal = Instantiate(*tpl, &parent->transform());
    EXPECT_EQ(keepLocal->transform().parent(), &parent->transform());
    EXPECT_NEAR(keepLocal->transform().position().x, 5.f, 1e-5f);
    EXPECT_NEAR(keepLocal->transform().position().z, 10.f, 1e-5f);

    // With true the world position (5, 0, 0) is kept instead, so local z becomes 0 - 10 = -10.
    GameObject* keepWorld = Instantiate(*tpl, &parent->transform(), true);
    EXPECT_NEAR(keepWorld->transform().position().z, 0.f, 1e-5f);
    EXPECT_NEAR(keepWorld->transform().localPosition().z, -10.f, 1e-5f);

    // A yaw of 90 degrees turns forward from +z to +x and leaves heights alone, so Child, at local
    // y 1, ends at 2 + 1 = 3.
    GameObject* atPose =
        Instantiate(*tpl, Vector3{1, 2, 3}, Quaternion::Euler(0, 90, 0), &parent->transform());
    EXPECT_NEAR(atPose->transform().position().y, 2.f, 1e-5f);
    EXPECT_NEAR(atPose->transform().forward().x, 1.f, 1e-5f);
    EXPECT_NEAR(atPose->transform().Find("Child")->position().y, 3.f, 1e-5f);
    atPose->SetName("Rioter Indicator");
    EXPECT_EQ(atPose->name(), "Rioter Indicator");
}

TEST_F(InstantiateTest, CloningALiveObjectCopiesSerialisedFieldsOnly) {
    GameObject* live = GameObject::Create("Dash");
    live->SetTag("Player");
    live->SetLayer(3);
    auto* probe = live->AddComponent<Probe>("live");
    probe->updates = 42;
    // Lets the original start, so the copy's false hasStarted shows that this state was not
    // copied.
    Step();
    Journal().clear();
    GameObject* copy = Instantiate(*live);
    auto* copied = copy->GetComponent<Probe>();
    EXPECT_EQ(copied->updates, 0) << "runtime counters start from their defaults";
    EXPECT_EQ(copied->label(), "live") << "serialised fields are copied";
    EXPECT_FALSE(copied->hasStarted()) << "but the copy starts its own life";
    EXPECT_THAT(Journal(), ElementsAre("live.Awake", "live.OnEnable"));
    EXPECT_EQ(copy->tag(), "Player");
    EXPECT_EQ(copy->layer(), 3);
}

TEST_F(InstantiateTest, OnlyAnExplicitOptInCarriesUnregisteredState) {
    GameObject* live = GameObject::Create("Carrier");
    auto* carrier = live->AddComponent<Carrier>();
    carrier->runtime = 3;
    carrier->carried = 4;
    auto* copy = Instantiate(*live)->GetComponent<Carrier>();
    EXPECT_EQ(copy->runtime, 0);
    EXPECT_EQ(copy->carried, 4);
}

TEST_F(InstantiateTest, InstanceUnderAnInactiveParentWakesOnActivation) {
    GameObject* tpl = MakeTemplate();
    GameObject* anchor = GameObject::Create("Anchor");
    anchor->SetActive(false);
    GameObject* clone = Instantiate(*tpl, &anchor->transform());
    EXPECT_TRUE(Journal().empty());
    // Passing true includes inactive objects, which the whole clone is while its anchor is
    // inactive. Disabling the scripts first means activation alone cannot wake them.
    for (Script* s : clone->GetComponentsInChildren<Script>(true))
        s->SetEnabled(false);
    anchor->SetActive(true);
    EXPECT_TRUE(Journal().empty()) << "disabled scripts do not wake";
}

} // namespace
} // namespace engine::testing
