/*
 * Exercises a spline container on a live game object: world queries under a moving transform,
 * junction lookup, handle validity, refused links and cloning. The fixture builds two linked
 * splines before each test, and the tests reach them mainly through handles. Distances and
 * parameters are chosen so that expected values follow from the knot positions by simple
 * arithmetic.
 */
#include "engine/spline/SplineContainer.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Transform.h"
#include "engine/spline/SplineTypes.h"
#include "engine/testing/EngineTest.h"

#include <cmath>

namespace engine {
namespace {

// Linear knots give straight segments at even speed, so t and distance along the main road convert
// by plain proportion.
BezierKnot Knot(Vector3 p, TangentMode mode = TangentMode::Linear) {
    BezierKnot k;
    k.position = p;
    k.mode = mode;
    return k;
}

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// A main road along x with a bent branch leaving at knot 1 and rejoining at knot 3.
class SplineContainerTest : public testing::EngineTest {
protected:
    void SetUp() override {
        // Clones copy registered fields only.
        RegisterSplineTypes(TypeRegistry::Instance());
        go = GameObject::Create("Route");
        container = go->AddComponent<SplineContainer>();
        // Four segments of 10 units, each taking a quarter of the parameter range: knot 1 lies at
        // t = 0.25 and knot 3 at 0.75.
        Spline main(
            {Knot({0, 0, 0}), Knot({10, 0, 0}), Knot({20, 0, 0}), Knot({30, 0, 0}), Knot({40, 0, 0})});
        main.SetName("Main");
        Spline branch({Knot({10, 0, 0}, TangentMode::AutoSmooth), Knot({20, 0, 8}, TangentMode::AutoSmooth),
                       Knot({30, 0, 0}, TangentMode::AutoSmooth)});
        branch.SetName("Branch");
        container->AddSpline(main);
        container->AddSpline(branch);
        // The main road's knot comes first in both links, and connections keep link order, so
        // connections[0] is the main road and connections[1] the branch in the tests below.
        EXPECT_TRUE(container->LinkKnots({0, 1}, {1, 0}));
        EXPECT_TRUE(container->LinkKnots({0, 3}, {1, 2}));
    }
    GameObject* go = nullptr;
    SplineContainer* container = nullptr;
};

TEST_F(SplineContainerTest, WorldQueriesFollowTheTransform) {
    SplineHandle main = container->GetHandle(0);
    const Spline& local = container->GetSpline(0);
    // This query comes before the transform changes on purpose: it gives the container a world
    // curve that could go stale.
    EXPECT_NEAR(main.GetLength(), 40.f, 1e-3f);

    // Moving the transform after a query must not leave the cached world curve behind.
    go->transform().SetPosition({5, 1, -3});
    go->transform().SetRotation(Quaternion::Euler(0.f, 90.f, 0.f));
    go->transform().SetLocalScale({2, 2, 2});
    for (float t : {0.f, 0.3f, 0.5f, 1.f})
        ExpectNear(main.EvaluatePosition(t), go->transform().TransformPoint(local.EvaluatePosition(t)));
    // A uniform scale of 2 turns the local 40 units into 80.
    EXPECT_NEAR(main.GetLength(), 80.f, 1e-2f);
    ExpectNear(main.Evaluate(0.5f).tangent, go->transform().TransformDirection({1, 0, 0}));

    // Local x = 25 is 2.5 segments along, so t = 2.5 / 4 = 0.625. The sideways offset of 3 doubles
    // to 6 in world units.
    const Vector3 probe = go->transform().TransformPoint({25, 0, 3});
    const SplineNearest n = main.GetNearestPoint(probe);
    EXPECT_NEAR(n.t, 0.625f, 1e-3f);
    EXPECT_NEAR(n.distance, 6.f, 1e-3f);
    // With the scale of 2, 20 world units are 10 local ones, which is one segment: t goes from
    // 0.25 to 0.5.
    EXPECT_NEAR(main.Travel(0.25f, 20.f), 0.5f, 1e-4f) << "distances are world distances";

    // Edits through the container show up in world queries too.
    container->EditSpline(0).SetKnot(4, Knot({60, 0, 0}));
    // The last segment now runs from x = 30 to 60, so the local length is 60 and the world length
    // 120.
    EXPECT_NEAR(main.GetLength(), 120.f, 1e-2f);
}

TEST_F(SplineContainerTest, JunctionsBetweenParametersAreSortedAndInclusive) {
    SplineHandle main = container->GetHandle(0);
    const auto all = main.GetJunctionsBetween(0.f, 1.f);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_FLOAT_EQ(all[0].t, 0.25f);
    EXPECT_FLOAT_EQ(all[1].t, 0.75f);
    ASSERT_EQ(all[0].connections.size(), 2u);
    EXPECT_TRUE(all[0].connections[0].spline == main);
    EXPECT_EQ(all[0].connections[1].spline.name(), "Branch");
    EXPECT_EQ(all[0].connections[1].knot, 0);

    struct Case {
        float from, to;
        size_t count;
    };
    // Junctions sit at 0.25 and 0.75. A range that ends or starts exactly on one counts it, 0.26
    // to 0.74 misses both, a reversed range still finds both, and a range of zero width on a knot
    // finds that knot.
    const Case cases[] = {
        {0.25f, 0.5f, 1}, {0.f, 0.25f, 1}, {0.26f, 0.74f, 0}, {0.8f, 0.2f, 2}, {0.75f, 0.75f, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(main.GetJunctionsBetween(c.from, c.to).size(), c.count) << c.from << ".." << c.to;

    // Seen from the branch, the same two junctions lie at its own end knots, so their parameters
    // are 0 and 1 instead of 0.25 and 0.75.
    const auto onBranch = container->GetHandle(1).GetJunctionsBetween(0.f, 1.f);
    ASSERT_EQ(onBranch.size(), 2u);
    EXPECT_FLOAT_EQ(onBranch[0].t, 0.f);
    EXPECT_FLOAT_EQ(onBranch[1].t, 1.f);
}

TEST_F(SplineContainerTest, JunctionConnectionsLeadOntoTheJoinedSplinesInWorldSpace) {
    go->transform().SetPosition({0, 2, 50});
    go->transform().SetRotation(Quaternion::Euler(0.f, 30.f, 0.f));
    SplineHandle main = container->GetHandle(0);
    // Walk 15 units from the start: the first junction ahead takes us onto the branch.
    const float p1 = main.Travel(0.f, 15.f);
    // 15 of 40 units is t = 0.375, which is past the junction at 0.25 and short of the one at
    // 0.75.
    const auto ahead = main.GetJunctionsBetween(0.f, p1);
    ASSERT_EQ(ahead.size(), 1u);
    const SplineJunction& node = ahead.front();
    ExpectNear(node.position, go->transform().TransformPoint({10, 0, 0}));
    // Linked knots share one position here, so each connection's own spline and t must lead back
    // to the junction.
    for (const SplineConnection& c : node.connections)
        ExpectNear(c.spline.EvaluatePosition(c.t), node.position);

    const SplineHandle branch = node.connections[1].spline;
    const float walked = main.CalculateLength(0.f, node.t);
    // The walk used 10 units to reach the junction, so 5 are left to spend on the branch, which
    // starts there at t = 0.
    const float reached = branch.Travel(branch.GetNearestPoint(node.position).t, 15.f - walked);
    EXPECT_NEAR(branch.CalculateLength(0.f, reached), 5.f, 1e-3f);
    // The branch is flat at local y = 0 and the object is raised by 2, so an answer in local space
    // would fail here.
    EXPECT_GT(branch.EvaluatePosition(reached).y, 1.9f);
}

TEST_F(SplineContainerTest, HandlesReadInvalidOnceTheSplineOrContainerIsGone) {
    SplineHandle branch = container->GetHandle(1);
    ASSERT_TRUE(branch.IsValid());
    // The branch moves down to index 0 and one spline is left, so the handle's index 1 is out of
    // range. Both link groups lose their main road knot, and a group of one is dropped.
    container->RemoveSpline(0);
    EXPECT_FALSE(branch.IsValid());
    EXPECT_TRUE(container->knotLinks().groups().empty()) << "links of the removed spline go with it";

    // A handle taken after the removal uses the new index and finds the branch under it.
    SplineHandle survivor = container->GetHandle(0);
    EXPECT_EQ(survivor.name(), "Branch");
    // The container is a component of this object and goes with it, so the handle fails on its
    // container reference although its index is unchanged.
    DestroyImmediate(go);
    EXPECT_FALSE(survivor.IsValid());
    EXPECT_TRUE(std::isinf(survivor.GetNearestPoint({0, 0, 0}).distance));
    EXPECT_FLOAT_EQ(survivor.GetLength(), 0.f);
    EXPECT_TRUE(survivor.GetJunctionsBetween(0.f, 1.f).empty());
    EXPECT_EQ(survivor.name(), "");
}

TEST_F(SplineContainerTest, LinkingAMissingKnotIsRefusedWithAnError) {
    // The branch has knots 0 to 2, so knot 7 does not exist. The valid knot must stay unlinked as
    // well.
    EXPECT_FALSE(container->LinkKnots({0, 2}, {1, 7}));
    EXPECT_TRUE(log().Contains(LogLevel::Error, "knot 7 of spline 1"));
    EXPECT_FALSE(container->knotLinks().IsLinked({0, 2}));
}

TEST_F(SplineContainerTest, ClonesCarryTheirOwnSplinesAndLinks) {
    GameObject* copy = Instantiate(*go);
    auto* clone = copy->GetComponent<SplineContainer>();
    ASSERT_NE(clone, nullptr);
    copy->transform().SetPosition({0, 0, 100});
    EXPECT_EQ(clone->splineCount(), 2);
    const auto nodes = clone->GetJunctionsBetween(0, 0.f, 1.f);
    ASSERT_EQ(nodes.size(), 2u);
    // Connections must lead into the clone, not back to the container it was copied from.
    EXPECT_EQ(nodes[0].connections[1].spline.container(), clone);
    ExpectNear(nodes[0].position, {10, 0, 100});
    // Moving the copy must leave the source where it was.
    ExpectNear(container->GetHandle(0).EvaluatePosition(0.25f), {10, 0, 0});
}

} // namespace
} // namespace engine
