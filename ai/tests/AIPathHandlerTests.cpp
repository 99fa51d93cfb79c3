/*
 * Drives AIPathHandler over small splines whose lengths and junctions can be worked out by hand.
 * SetUp builds a main route with one branch and a handler that steps exactly 20 m, so a test
 * passes a starting destination to Step and compares the result with a distance counted on paper.
 * Tests that need another shape build a second container and hand it over with SetRoute, which
 * replaces the route from SetUp. The navigation mesh is missing unless a test calls BuildFloor,
 * because snapping and sideways spread depend on it. Expected failures are recognised by a logged
 * warning as well as by the returned spline.
 */
#include "ai/AIPathHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshSourceBox.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/spline/SplineContainer.h"
#include "engine/testing/EngineTest.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace Karvex {
namespace {

using engine::SplineHandle;
using engine::Vector3;

// Linear knots make each segment straight, so its arc length is simply the distance between its
// points. The size serves as the route's width: the default 4 allows a spread of 2 m to either
// side.
engine::Spline Polyline(std::initializer_list<Vector3> points, float size = 4.f) {
    std::vector<engine::BezierKnot> knots;
    for (const Vector3& p : points) {
        engine::BezierKnot k;
        k.position = p;
        k.size = size;
        k.mode = engine::TangentMode::Linear;
        knots.push_back(k);
    }
    return engine::Spline(std::move(knots));
}

// The main route runs straight up +z over 100 m with uneven knots (z = 0, 25, 30, 75, 100), so its
// percent is not its arc length. The branch leaves it at z = 25, swings out to x = 10 and rejoins
// it at z = 75; the branch is linked first, so it is the first connection at both junctions.
class AIPathHandlerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        engine::GameObject* go = engine::GameObject::Create("Route");
        container = go->AddComponent<engine::SplineContainer>();
        container->AddSpline(Polyline({{0, 0, 0}, {0, 0, 25}, {0, 0, 30}, {0, 0, 75}, {0, 0, 100}}));
        container->AddSpline(Polyline({{0, 0, 25}, {10, 0, 40}, {10, 0, 60}, {0, 0, 75}}));
        // Each pair is {spline, knot}: knot 0 of the branch joins knot 1 of the main route at z =
        // 25, and the next line joins knot 3 of both at z = 75. The linked knots share a position,
        // so a hop does not jump sideways.
        container->LinkKnots({1, 0}, {0, 1});
        container->LinkKnots({1, 3}, {0, 3});
        path = go->AddComponent<AIPathHandler>();
        path->_splineContainer = container;
        path->_stepDistance = 20.f;
        // With no variance a step is 20 m times the multiplier, which lets the tests state exact
        // positions.
        path->_stepDistanceVariance = 0.f;
        path->_widthSpreadPercent = 1.f;
    }
    // A 20 m wide walkable floor under the whole route, top at y = 0.
    void BuildFloor() {
        engine::GameObject* root = engine::GameObject::Create("Ground");
        auto* surface = root->AddComponent<engine::NavMeshSurface>();
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->transform().SetParent(&root->transform());
        floor->transform().SetPosition({0, -0.5f, 50});
        // The box reaches from z = -10 to 110 and from x = -10 to 10, so the outer stretch of the
        // branch at x = 10 runs along the floor's very edge. The size has to be set before the
        // mesh is built from it.
        floor->AddComponent<engine::NavMeshSourceBox>()->SetSize({20, 1, 120});
        surface->BuildNavMesh();
    }
    SplineHandle Main() { return container->GetHandle(0); }
    SplineHandle Branch() { return container->GetHandle(1); }
    // A destination on the main route at `z`.
    AIDestinationInfo OnMainAt(float z) {
        // Progress is found by projection, not as z / 100: z = 30 is knot 2 of 0 to 4, so its
        // progress is 0.5 and not 0.3.
        const float t = Main().GetNearestPoint({0, 0, z}).t;
        return AIDestinationInfo(Main(), Main().EvaluatePosition(t), t, false);
    }
    // The spread is fixed at 0, so the result stays on the spline's centre line; tests of the
    // spread call GetNextDestination directly.
    AIDestinationInfo Step(const AIDestinationInfo& from, float stepMul = 1.f, float randomness = 0.f) {
        return path->GetNextDestination(from, stepMul, 0.f, randomness);
    }
    bool Warned() { return log().Contains(engine::LogLevel::Warning, AIPathHandler::kPathError); }

    engine::SplineContainer* container = nullptr;
    AIPathHandler* path = nullptr;
};

TEST_F(AIPathHandlerTest, RouteComesFromTheContainer) {
    EXPECT_TRUE(path->mainSpline() == Main());
    ASSERT_EQ(path->splines().size(), 2u);
    EXPECT_TRUE(path->splines()[1] == Branch());
}

TEST_F(AIPathHandlerTest, StepWithoutJunctionWalksTheArcLength) {
    const AIDestinationInfo d = Step(OnMainAt(30.f));
    EXPECT_TRUE(d.Spline == Main());
    EXPECT_NEAR(d.Position.z, 50.f, 0.05f);
    EXPECT_NEAR(d.Position.x, 0.f, 1e-4f) << "no spread, no mesh: the spline's own point";
    // Four segments take 0.25 of the progress each. Starting at knot 2 (0.5), 20 m of the 45 m
    // segment adds 0.25 * 20 / 45 = 0.111, giving about 0.611 at z = 50.
    EXPECT_NEAR(d.Progress, 0.5f + 0.25f * 20.f / 45.f, 1e-3f);
    EXPECT_FALSE(d.IsEnd);
    EXPECT_FALSE(Warned());
}

TEST_F(AIPathHandlerTest, StepMultiplierBelowATenthCountsAsATenth) {
    // A tenth of 20 m is 2 m, so all three land at z = 32. Zero must not leave a racer standing
    // and a negative value must not send it backwards.
    for (float mul : {0.1f, 0.f, -3.f}) {
        SCOPED_TRACE(mul);
        EXPECT_NEAR(Step(OnMainAt(30.f), mul).Position.z, 32.f, 0.05f);
    }
}

TEST_F(AIPathHandlerTest, StepReachingTheEndIsTheEnd) {
    // 90 + 20 would be z = 110, past the last knot, so the walk stops at z = 100 with progress
    // exactly 1.
    const AIDestinationInfo d = Step(OnMainAt(90.f));
    EXPECT_FLOAT_EQ(d.Progress, 1.f);
    EXPECT_TRUE(d.IsEnd);
    EXPECT_NEAR(d.Position.z, 100.f, 1e-3f);
}

TEST_F(AIPathHandlerTest, NoRandomnessFollowsTheFirstConnectionWithTheRestOfTheStep) {
    const AIDestinationInfo d = Step(OnMainAt(15.f));
    ASSERT_TRUE(d.Spline == Branch());
    // 10 m to the junction, the remaining 10 m on the branch (less its 0.01 start offset).
    const float along = Branch().CalculateLength(0.f, d.Progress);
    // The walk on the branch begins at progress 0.01, not 0. That is 3% of its 18.03 m first leg,
    // about 0.54 m, so the racer ends roughly 10.54 m along the branch.
    EXPECT_NEAR(along, 10.f + Branch().CalculateLength(0.f, 0.01f), 0.05f);
    EXPECT_FALSE(Warned());
}

TEST_F(AIPathHandlerTest, JunctionWhereOnlyTheArrivingSplineContinuesKeepsIt) {
    // At z = 75 the branch ends: only the main route continues past the node.
    const AIDestinationInfo d = Step(OnMainAt(65.f));
    EXPECT_TRUE(d.Spline == Main());
    // On the 25 m last segment 0.01 of progress is 4%, or 1 m. The walk therefore resumes at z =
    // 76 and the 10 m left over lead to 86.
    EXPECT_NEAR(d.Position.z, 86.f, 0.05f) << "10 m past the node, less its 0.01 (1 m) offset";
    // Coming in on the branch, the racer goes on along the main route.
    const float t = Branch().GetNearestPoint({10, 0, 60}).t;
    const AIDestinationInfo fromBranch = Step(AIDestinationInfo(Branch(), {10, 0, 60}, t, false));
    EXPECT_TRUE(fromBranch.Spline == Main());
    EXPECT_GT(fromBranch.Position.z, 75.f);
}

TEST_F(AIPathHandlerTest, FullRandomnessPicksEitherContinuingSpline) {
    // The seed makes the draws repeatable. The bounds of 50 and 150 out of 200 are loose: they
    // rule out a fixed or heavily one-sided choice without demanding an exact half.
    engine::Random::InitState(7);
    int onBranch = 0;
    const int draws = 200;
    for (int i = 0; i < draws; ++i)
        onBranch += Step(OnMainAt(15.f), 1.f, 1.f).Spline == Branch() ? 1 : 0;
    EXPECT_GT(onBranch, draws / 4);
    EXPECT_LT(onBranch, draws * 3 / 4);
}

TEST_F(AIPathHandlerTest, HopPastTheLimitWarnsAndLandsOnTheMainRoute) {
    // The step from z = 15 meets one junction, at z = 25, so a limit of 1 is enough to trip the
    // warning. The result must be a consistent point on the main route, with progress that matches
    // its position, rather than a spot on the branch.
    path->_maxNodeCheck = 1;
    const AIDestinationInfo d = Step(OnMainAt(15.f));
    EXPECT_TRUE(Warned());
    ASSERT_TRUE(d.Spline == Main());
    EXPECT_NEAR(d.Progress, Main().GetNearestPoint(d.Position).t, 1e-3f);
    EXPECT_NEAR(d.Position.x, 0.f, 1e-3f);
    EXPECT_GT(d.Position.z, 25.f);
}

TEST_F(AIPathHandlerTest, ThirdHopOfALadderWarnsEvenWithNoJunctionAhead) {
    // Three spurs leave the main route 2 m apart; the main route is their first connection.
    engine::GameObject* go = engine::GameObject::Create("Ladder");
    auto* ladder = go->AddComponent<engine::SplineContainer>();
    ladder->AddSpline(Polyline({{0, 0, 0}, {0, 0, 2}, {0, 0, 4}, {0, 0, 6}, {0, 0, 100}}));
    for (int k = 1; k <= 3; ++k) {
        const float z = 2.f * static_cast<float>(k);
        ladder->AddSpline(Polyline({{0, 0, z}, {20, 0, z}}));
        // Naming the main route first makes it the first connection, the reverse of SetUp. With no
        // randomness the racer then stays on it through all three junctions, and each one still
        // counts as a hop.
        ladder->LinkKnots({0, k}, {k, 0});
    }
    path->SetRoute(ladder->GetHandle(0),
                   {ladder->GetHandle(0), ladder->GetHandle(1), ladder->GetHandle(2), ladder->GetHandle(3)});
    const AIDestinationInfo start(ladder->GetHandle(0), {0, 0, 0}, 0.f, false);
    const AIDestinationInfo d = Step(start);
    EXPECT_TRUE(Warned());
    EXPECT_EQ(log().Count(engine::LogLevel::Warning), 1u) << "once per step";
    EXPECT_TRUE(d.Spline == ladder->GetHandle(0));
    // 20 m less the 5.84 m to the third node, from 0.01 past it (3.76 m on the long last segment).
    EXPECT_NEAR(d.Position.z, 6.f + 3.76f + 20.f - 5.84f, 0.05f);
}

TEST_F(AIPathHandlerTest, JunctionWithNoContinuingSplineFallsBackToTheMainRoute) {
    // A dead-end side route whose only junction is at its own end, joined to a short stub.
    engine::GameObject* go = engine::GameObject::Create("DeadEnd");
    auto* c = go->AddComponent<engine::SplineContainer>();
    c->AddSpline(Polyline({{0, 0, 0}, {0, 0, 100}}));
    c->AddSpline(Polyline({{5, 0, 0}, {5, 0, 10}}));
    c->AddSpline(Polyline({{8, 0, 20}, {5, 0, 10}}));
    // Both linked knots are the last of their splines, so neither leads on from the node. The side
    // route is 10 m long, and the 20 m step arrives there with half its length unspent.
    c->LinkKnots({1, 1}, {2, 1});
    path->SetRoute(c->GetHandle(0), {c->GetHandle(0), c->GetHandle(1), c->GetHandle(2)});
    const AIDestinationInfo d = Step(AIDestinationInfo(c->GetHandle(1), {5, 0, 0}, 0.f, false));
    EXPECT_TRUE(Warned());
    EXPECT_TRUE(d.Spline == c->GetHandle(0));
    EXPECT_NEAR(d.Position.x, 0.f, 1e-3f);
}

TEST_F(AIPathHandlerTest, SpreadStaysWithinHalfTheWidthAndNegativeMeansNone) {
    BuildFloor();
    engine::Random::InitState(3);
    const AIDestinationInfo from = OnMainAt(30.f);
    // The unspread target, z = 50, against which each random offset is measured.
    const Vector3 onSpline = Main().EvaluatePosition(Main().Travel(from.Progress, 20.f));
    bool moved = false;
    for (int i = 0; i < 50; ++i) {
        const AIDestinationInfo d = path->GetNextDestination(from, 1.f, 1.f, 0.f);
        EXPECT_LE((d.Position - onSpline).Magnitude(), 2.f + 0.1f) << "half of the 4 m width";
        // Without this flag the test would also pass if the spread did nothing at all, since a
        // zero offset is within the limit.
        moved = moved || (d.Position - onSpline).Magnitude() > 0.05f;
        const AIDestinationInfo none = path->GetNextDestination(from, 1.f, -1.f, 0.f);
        EXPECT_NEAR((none.Position - onSpline).Magnitude(), 0.f, 0.05f);
    }
    EXPECT_TRUE(moved);
}

TEST_F(AIPathHandlerTest, WithoutAMeshTheDestinationKeepsItsPlaceOnTheSpline) {
    const AIDestinationInfo from = OnMainAt(30.f);
    // The full spread is asked for on purpose: with no floor built, the destination must stay on
    // the centre line all the same.
    const AIDestinationInfo d = path->GetNextDestination(from, 1.f, 1.f, 0.f);
    EXPECT_NEAR((d.Position - Main().EvaluatePosition(d.Progress)).Magnitude(), 0.f, 1e-4f);
    EXPECT_NEAR(d.Position.z, 50.f, 0.05f);
}

TEST_F(AIPathHandlerTest, DestinationsSnapOntoTheMeshAndTakeTheirProjection) {
    // The floor hangs under its own object, so raising the container afterwards lifts the splines
    // and leaves the mesh at y = 0.
    BuildFloor();
    container->transform().SetPosition({0, 1.f, 0}); // the route floats 1 m above the floor

    const AIDestinationInfo d = Step(OnMainAt(30.f));
    EXPECT_NEAR(d.Position.y, 0.f, 0.3f);
    EXPECT_NEAR(d.Position.z, 50.f, 0.3f);
    // Progress has to be taken again from the snapped position; otherwise the next step would
    // start from a place that differs from where the racer is sent.
    EXPECT_NEAR(d.Progress, Main().GetNearestPoint(d.Position).t, 1e-4f);
    const AIDestinationInfo start = path->GetStartProgress({0, 1.f, 3.f});
    EXPECT_NEAR(start.Position.y, 0.f, 0.3f);
    EXPECT_TRUE(start.Spline == Main());
    EXPECT_FALSE(start.IsEnd);
}

TEST_F(AIPathHandlerTest, RaceProgressFollowsArcLengthOnAndBesideTheRoute) {
    // Race progress is a share of distance, so z = 30 gives 0.3 although the spline's own progress
    // there is 0.5. Points before the start or past the finish are held at 0 and 1. The branch's
    // midpoint maps halfway between its junctions: 25 + 0.5 * 50 = 50 m, or 0.5.
    const struct {
        const char* name;
        Vector3 position;
        float progress;
    } cases[] = {
        {"Start", {0, 0, 0}, 0.f},           {"BeforeStart", {0, 0, -5}, 0.f},
        {"UnevenKnot", {0, 0, 30}, 0.3f},    {"BesideRoute", {-3, 0, 90}, 0.9f},
        {"Finish", {0, 0, 100}, 1.f},        {"PastFinish", {0, 2, 120}, 1.f},
        {"BranchMiddle", {10, 0, 50}, 0.5f}, {"BesideBranch", {12, 0, 50}, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(path->GetRaceProgressAtPosition(c.position), c.progress, 0.01f);
    }
}

TEST_F(AIPathHandlerTest, BranchProgressMapsThroughItsJunctionsOrIsItsOwnPercent) {
    // A branch that leaves at z = 25, rejoins at z = 75 and goes on beyond; a stub that only
    // touches the main route at its end.
    engine::GameObject* go = engine::GameObject::Create("Long");
    auto* c = go->AddComponent<engine::SplineContainer>();
    c->AddSpline(Polyline({{0, 0, 0}, {0, 0, 25}, {0, 0, 75}, {0, 0, 100}}));
    c->AddSpline(Polyline({{0, 0, 25}, {-10, 0, 50}, {0, 0, 75}, {-20, 0, 95}}));
    c->AddSpline(Polyline({{0, 0, 100}, {30, 0, 130}}));
    c->LinkKnots({0, 1}, {1, 0});
    c->LinkKnots({0, 2}, {1, 2});
    c->LinkKnots({0, 3}, {2, 0});
    path->SetRoute(c->GetHandle(0), {c->GetHandle(0), c->GetHandle(1), c->GetHandle(2)});
    // Halfway between the junctions at 25 and 75 m gives 0.5. Beyond the rejoin the value stays at
    // that junction's 0.75, however far the branch runs on. The stub has a single junction, so
    // nothing can be interpolated and its midpoint reports its own 0.5.
    const struct {
        const char* name;
        Vector3 position;
        float progress;
    } cases[] = {
        {"BranchMiddle", {-10, 0, 50}, 0.5f},
        {"BranchPastRejoin", {-20, 0, 95}, 0.75f},
        {"StubMiddle", {15, 0, 115}, 0.5f},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(path->GetRaceProgressAtPosition(row.position), row.progress, 0.01f);
    }
}

TEST_F(AIPathHandlerTest, ProgressWithoutAMainSplineIsZero) {
    path->SetRoute({}, {});
    EXPECT_EQ(path->GetRaceProgressAtPosition({0, 0, 50}), 0.f);
    // A valid branch handle does not help here, because race progress is measured against the main
    // route.
    EXPECT_EQ(path->GetRaceProgressAtPosition(Branch(), {0, 0, 50}), 0.f);
    EXPECT_EQ(path->GetProgressAtPosition({0, 0, 50}), 0.f);
    EXPECT_EQ(path->GetProgressAtPosition(SplineHandle{}, {0, 0, 50}), 0.f);
}

TEST_F(AIPathHandlerTest, CorrectionPicksTheNearestSplineOnlyWithSeveral) {
    AIDestinationInfo d = OnMainAt(50.f);
    // The point is 1 m from the branch's straight at x = 10 and 9 m from the main route; the next
    // one reverses those distances. At x = 500 both are out of reach and the current spline stays.
    EXPECT_TRUE(path->ComputePathCorrection(d, {9, 0, 50}).Spline == Branch());
    EXPECT_TRUE(path->ComputePathCorrection(d, {1, 0, 50}).Spline == Main());
    EXPECT_TRUE(path->ComputePathCorrection(d, {500, 0, 50}).Spline == Main()) << "nothing within 100";
    // With one spline in the route there is nothing to choose between, so even a point 1 m from
    // the main route leaves the branch handle as it was.
    path->SetRoute(Main(), {Main()});
    d.Spline = Branch();
    EXPECT_TRUE(path->ComputePathCorrection(d, {1, 0, 50}).Spline == Branch()) << "one spline: unchanged";
}

} // namespace
} // namespace Karvex
