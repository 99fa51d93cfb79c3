/*
 * Checks the Transform tree and what depends on it: sibling order, path and deep lookups, world
 * and local poses, re-parenting, active state, component lookups and sends to an object's scripts.
 * Make builds the small trees, and Probe scripts carry labels and write to the Journal, so that
 * results can be compared as lists of text. The expected poses can be worked out by hand from yaws
 * of 90 degrees, a scale of 2 and simple offsets.
 */
#include "TestScripts.h"

#include "engine/core/ObjectOps.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/ScopedLogCapture.h"
#include "engine/core/Transform.h"
#include "engine/testing/EngineTest.h"

#include <gmock/gmock.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

// Compares with a tolerance of 1e-4 per axis, as rotations bring rounding errors that exact
// equality wouldn't forgive.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class HierarchyTest : public EngineTest {
protected:
    GameObject* Make(const char* name, GameObject* parent = nullptr, bool active = true) {
        GameObject* go = GameObject::Create(name);
        // False keeps the local pose, so the child moves along with its new parent instead of
        // holding its world pose.
        if (parent != nullptr)
            go->transform().SetParent(&parent->transform(), false);
        go->SetActive(active);
        return go;
    }
    static std::vector<std::string> Labels(const std::vector<Probe*>& probes) {
        std::vector<std::string> out;
        for (Probe* p : probes)
            out.push_back(p->label());
        return out;
    }
};

TEST_F(HierarchyTest, ChildrenOrderSiblingIndexAndPaths) {
    GameObject* root = Make("Root");
    GameObject* a = Make("A", root);
    GameObject* b = Make("B", root);
    GameObject* c = Make("C", root);
    Make("Deep", Make("Inner", b));
    EXPECT_EQ(root->transform().childCount(), 3);
    EXPECT_EQ(b->transform().GetSiblingIndex(), 1);
    c->transform().SetAsFirstSibling();
    // C first gives C, A, B; then A last gives C, B, A, so indices 0 and 2 hold C and A, and 3 is
    // past the end.
    a->transform().SetAsLastSibling();
    EXPECT_EQ(root->transform().GetChild(0), &c->transform());
    EXPECT_EQ(root->transform().GetChild(2), &a->transform());
    EXPECT_EQ(root->transform().GetChild(3), nullptr);
    EXPECT_EQ(root->transform().Find("B/Inner/Deep")->gameObject().name(), "Deep");
    EXPECT_EQ(root->transform().Find("B/Missing"), nullptr);
    EXPECT_EQ(root->transform().FindDeep("Deep")->gameObject().name(), "Deep");
    EXPECT_TRUE(root->transform().FindDeep("Deep")->IsChildOf(b->transform()));
    EXPECT_EQ(root->transform().FindDeep("Deep")->root(), &root->transform());
}

TEST_F(HierarchyTest, FindDeepTestsChildrenBeforeTheirDescendants) {
    GameObject* root = Make("Root");
    GameObject* first = Make("First", root);
    Make("Hips", first); // grandchild
    GameObject* direct = Make("Hips", root);
    // Going depth first, the search would meet the grandchild under First before the direct child.
    EXPECT_EQ(root->transform().FindDeep("Hips"), &direct->transform());
}

TEST_F(HierarchyTest, RootObjectsKeepSceneOrder) {
    GameObject* a = Make("A");
    GameObject* b = Make("B");
    GameObject* child = Make("Child", a);
    // Once detached, Child goes to the end of the roots: A, B, Child. Moving B to index 0 then
    // gives B, A, Child.
    child->transform().SetParent(nullptr);
    b->transform().SetSiblingIndex(0);
    std::vector<std::string> names;
    for (GameObject* go : SceneManager::GetActiveScene().GetRootGameObjects())
        names.push_back(go->name());
    EXPECT_THAT(names, ElementsAre("B", "A", "Child"));
}

TEST_F(HierarchyTest, WorldPoseComposesThroughParents) {
    GameObject* parent = Make("P");
    parent->transform().SetPosition({1, 2, 3});
    parent->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    parent->transform().SetLocalScale({2, 2, 2});
    GameObject* child = Make("C", parent);
    // The parent's scale of 2 makes this offset (0, 0, 2), its yaw turns that into (2, 0, 0), and
    // adding its position (1, 2, 3) gives (3, 2, 3).
    child->transform().SetLocalPosition({0, 0, 1});
    // Left-handed, Y up: yaw 90 turns +z into +x.
    ExpectNear(child->transform().position(), {3, 2, 3});
    ExpectNear(child->transform().forward(), {1, 0, 0});
    ExpectNear(child->transform().lossyScale(), {2, 2, 2});
    ExpectNear(parent->transform().InverseTransformPoint(child->transform().position()), {0, 0, 1});
    // A direction is rotated only and keeps its length of 1; a vector is scaled as well and comes
    // out twice as long.
    ExpectNear(parent->transform().TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(parent->transform().TransformVector({0, 0, 1}), {2, 0, 0});
    ExpectNear(parent->transform().InverseTransformDirection({1, 0, 0}), {0, 0, 1});

    // A world position under a parent means undoing the parent's pose: (0, 0, 0) less (1, 2, 3) is
    // (-1, -2, -3), turned back by 90 degrees (3, -2, -1), and halved the local position (1.5, -1,
    // -0.5).
    child->transform().SetPosition({0, 0, 0});
    ExpectNear(child->transform().position(), {0, 0, 0});
    ExpectNear(child->transform().localToWorldMatrix().MultiplyPoint3x4({0, 0, 0}), {0, 0, 0});
}

// Rows: keep world pose or not; expected child world position after re-parenting.
struct ReparentCase {
    bool worldStays;
    Vector3 expectedWorld;
};
class ReparentTest : public HierarchyTest, public ::testing::WithParamInterface<ReparentCase> {};

TEST_P(ReparentTest, SetParentKeepsWorldOrLocalPose) {
    GameObject* target = Make("Target");
    target->transform().SetPosition({10, 0, 0});
    GameObject* go = Make("Moved");
    go->transform().SetPosition({1, 1, 1});
    const uint32_t before = go->transform().version();
    // Keeping the world pose leaves (1, 1, 1). Keeping the local pose reads the same numbers
    // relative to the target at x = 10, which gives (11, 1, 1).
    go->transform().SetParent(&target->transform(), GetParam().worldStays);
    ExpectNear(go->transform().position(), GetParam().expectedWorld);
    // The version has to change in both cases, even where the world position comes out the same.
    EXPECT_NE(go->transform().version(), before);
    EXPECT_TRUE(go->transform().hasChanged());
}

INSTANTIATE_TEST_SUITE_P(CoreReparent, ReparentTest,
                         ::testing::Values(ReparentCase{true, {1, 1, 1}}, ReparentCase{false, {11, 1, 1}}),
                         [](const auto& p) { return p.param.worldStays ? "KeepWorld" : "KeepLocal"; });

TEST_F(HierarchyTest, ParentingUnderOwnDescendantIsRefused) {
    GameObject* a = Make("A");
    GameObject* b = Make("B", a);
    a->transform().SetParent(&b->transform());
    // The refused call leaves A a root; accepting it would make A and B each other's ancestor, and
    // a walk up the parents would never end.
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_TRUE(log().Contains(LogLevel::Error, "own descendant"));
}

TEST_F(HierarchyTest, RotateTranslateAndLookAt) {
    GameObject* go = Make("G");
    go->transform().Rotate(Vector3::Up(), 90.f, Space::World);
    ExpectNear(go->transform().forward(), {1, 0, 0});
    go->transform().Translate({0, 0, 2}); // self space: along forward
    ExpectNear(go->transform().position(), {2, 0, 0});
    go->transform().Translate({0, 0, 2}, Space::World);
    ExpectNear(go->transform().position(), {2, 0, 2});
    go->transform().LookAt(Vector3{2, 0, 10});
    ExpectNear(go->transform().forward(), {0, 0, 1});
    // The yaw of -90 turns +z into -x, the opposite of the +90 above.
    go->transform().Rotate(Vector3{0, -90, 0});
    ExpectNear(go->transform().forward(), {-1, 0, 0});
    go->transform().SetForward({0, 0, -1});
    ExpectNear(go->transform().forward(), {0, 0, -1});
}

TEST_F(HierarchyTest, ReparentingUnderAnInactiveParentDisablesAndBackEnables) {
    GameObject* off = Make("Off", nullptr, false);
    GameObject* go = Make("G");
    go->AddComponent<Probe>("g");
    // Drops what adding the Probe wrote, so that the list below holds just the effects of the two
    // moves.
    Journal().clear();
    go->transform().SetParent(&off->transform());
    EXPECT_FALSE(go->activeInHierarchy());
    go->transform().SetParent(nullptr);
    EXPECT_THAT(Journal(), ElementsAre("g.OnDisable", "g.OnEnable"));
}

TEST_F(HierarchyTest, ComponentLookupsInChildrenAndParents) {
    GameObject* root = Make("Root");
    root->AddComponent<Probe>("root");
    GameObject* a = Make("A", root);
    a->AddComponent<Probe>("a");
    // Here the object is inactive, while under B the component is disabled; the lookups skip the
    // first unless true is passed, but find the second.
    GameObject* a1 = Make("A1", a, false);
    a1->AddComponent<Probe>("a1-inactive");
    GameObject* b = Make("B", root);
    Probe* disabled = b->AddComponent<Probe>("b-disabled");
    disabled->SetEnabled(false);

    EXPECT_THAT(Labels(root->GetComponentsInChildren<Probe>()), ElementsAre("root", "a", "b-disabled"));
    EXPECT_THAT(Labels(root->GetComponentsInChildren<Probe>(true)),
                ElementsAre("root", "a", "a1-inactive", "b-disabled"));
    EXPECT_EQ(a1->GetComponentInChildren<Probe>(), nullptr) << "inactive self, active only";
    EXPECT_EQ(a1->GetComponentInChildren<Probe>(true)->label(), "a1-inactive");
    EXPECT_EQ(a1->GetComponentInParent<Probe>()->label(), "a") << "skips the inactive self";
    EXPECT_EQ(a1->GetComponentInParent<Probe>(true)->label(), "a1-inactive");
    EXPECT_EQ(b->GetComponent<Behaviour>(), disabled) << "disabled components are still found";
    EXPECT_EQ(root->GetComponents<Component>().size(), 2u);
    EXPECT_EQ(disabled->GetComponentInParent<Probe>()->label(), "b-disabled");

    EXPECT_EQ(FindFirstObjectByType<Probe>()->label(), "root");
    // Four Probes exist; the one on the inactive A1 is left out unless true is passed.
    EXPECT_EQ(FindObjectsByType<Probe>().size(), 3u);
    EXPECT_EQ(FindObjectsByType<Probe>(true).size(), 4u);
}

// An interface that is not the first base: a lookup must adjust the pointer, every time.
class Steerable {
public:
    virtual ~Steerable() = default;
    virtual std::string Steer() const = 0;
};
class Wheel : public Script {
public:
    int size = 1;
};
// Steerable is the second base, so its part lies at another address than the Wheel part, and a
// lookup that merely reinterpreted the component pointer would call through the wrong table.
class SteeringWheel final : public Wheel, public Steerable {
public:
    explicit SteeringWheel(std::string name = "wheel") : name_(std::move(name)) {}
    std::string Steer() const override { return name_; }

private:
    std::string name_;
};

TEST_F(HierarchyTest, LookupsThroughBasesAndInterfacesGiveTheRightPointerEveryTime) {
    GameObject* carA = Make("CarA");
    // A Probe comes first here and a plain Wheel in CarB, so a lookup for Steerable has to pass
    // over a component that doesn't fit before it reaches the SteeringWheel.
    carA->AddComponent<Probe>("a");
    SteeringWheel* wheelA = carA->AddComponent<SteeringWheel>("a");
    GameObject* carB = Make("CarB");
    carB->AddComponent<Wheel>();
    SteeringWheel* wheelB = carB->AddComponent<SteeringWheel>("b");
    // Repeated lookups come from what the first one learnt about each class.
    for (int round = 0; round < 3; ++round) {
        ASSERT_NE(carA->GetComponent<Steerable>(), nullptr);
        // The static_cast makes the same pointer adjustment that the lookup must make.
        EXPECT_EQ(carA->GetComponent<Steerable>(), static_cast<Steerable*>(wheelA));
        EXPECT_EQ(carA->GetComponent<Steerable>()->Steer(), "a");
        EXPECT_EQ(carB->GetComponent<Steerable>()->Steer(), "b");
        EXPECT_EQ(carA->GetComponent<Wheel>(), wheelA) << "a base finds the derived class";
        EXPECT_EQ(carB->GetComponent<Wheel>()->size, 1);
        EXPECT_EQ(carB->GetComponents<Wheel>().size(), 2u);
        EXPECT_EQ(carB->GetComponent<Probe>(), nullptr);
        EXPECT_EQ(carB->GetComponent<SteeringWheel>(), wheelB);
        EXPECT_EQ(carB->GetComponentInChildren<Steerable>(), static_cast<Steerable*>(wheelB));
    }
}

// What the scripts of an object get from one send when an earlier callback changes the object.
TEST_F(HierarchyTest, SendsReachTheScriptsPresentAtTheStartThatAreStillThere) {
    struct Row {
        const char* name;
        // Run by the first script's callback, before the send reaches the second and third.
        std::function<void(GameObject&, Probe& second)> firstDoes;
        // Labels in the order reached. An added script is missing because it wasn't present at the
        // start, and a disabled one because its state counts when its turn comes.
        std::vector<std::string> expected;
    };
    const std::vector<Row> rows = {
        {"nothing", [](GameObject&, Probe&) {}, {"first", "second", "third"}},
        {"destroys the next now",
         [](GameObject&, Probe& second) { DestroyImmediate(&second); },
         {"first", "third"}},
        {"adds a script",
         [](GameObject& go, Probe&) { go.AddComponent<Probe>("added"); },
         {"first", "second", "third"}},
        {"disables the next",
         [](GameObject&, Probe& second) { second.SetEnabled(false); },
         {"first", "third"}},
        {"destroys the object now", [](GameObject& go, Probe&) { DestroyImmediate(&go); }, {"first"}},
        {"throws",
         [](GameObject&, Probe&) { throw std::runtime_error("boom"); },
         {"first", "second", "third"}},
    };
    for (const Row& row : rows) {
        // A fresh capture per row, so the exception of one row isn't seen in another.
        ScopedLogCapture capture;
        GameObject* go = Make(row.name);
        go->AddComponent<Probe>("first");
        Probe* second = go->AddComponent<Probe>("second");
        go->AddComponent<Probe>("third");
        std::vector<std::string> reached;
        Script::SendToScripts(*go, "OnTest", [&](Script& s) {
            // The cast holds because every script added to this object is a Probe.
            auto& probe = static_cast<Probe&>(s);
            // Recorded before firstDoes, which may destroy this Probe together with its object.
            reached.push_back(probe.label());
            if (probe.label() == "first")
                row.firstDoes(*go, *second);
        });
        EXPECT_EQ(reached, row.expected) << row.name;
        // The error is expected in the throwing row and nowhere else; there the send still goes on
        // to the other two scripts.
        EXPECT_EQ(capture.Contains(LogLevel::Error, "Exception in OnTest of Probe"),
                  std::string(row.name) == "throws")
            << row.name;
    }
}

TEST_F(HierarchyTest, NamesAndTagsReachComponents) {
    GameObject* go = Make("Body");
    Probe* p = go->AddComponent<Probe>();
    go->SetName("Body2");
    go->SetTag("Player");
    // The component reports the name of its object, including a change made after it was added.
    EXPECT_EQ(p->name(), "Body2");
    EXPECT_TRUE(p->CompareTag("Player"));
    EXPECT_EQ(GameObject::Create()->tag(), "Untagged");
}

} // namespace
} // namespace engine::testing
