/*
 * Checks that a SplineContainer described in prefab JSON loads into working splines, knots and
 * links, and that bad values stop the load with an error naming the field. Both tests go through
 * LoadContainer, which wraps a JSON object of fields in a one-component template, writes it to the
 * scratch folder and loads it by name. The first test instantiates the template and reads the
 * component from the clone; the second looks at the failed load and the captured log. The fixture
 * registers the spline types in its constructor, so they are known before either test loads.
 */
#include "engine/spline/SplineTypes.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Reflection.h"
#include "engine/assets/testing/ScratchAssetsTest.h"
#include "engine/core/ObjectOps.h"
#include "engine/spline/SplineContainer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::Resources;
using engine::SplineKnotIndex;

// An engine whose assets root is a temporary folder the test fills.
class SplineTypesTest : public engine::testing::ScratchAssetsTest {
protected:
    SplineTypesTest() : ScratchAssetsTest("spline-types") {
        // gtest builds a new fixture for each test, so this registration repeats when both tests
        // run in one process.
        engine::RegisterSplineTypes(engine::TypeRegistry::Instance());
    }
    // Loads a template whose root holds one SplineContainer with `fields`.
    std::shared_ptr<engine::Prefab> LoadContainer(const std::string& fields) {
        // `fields` is pasted in as raw text, so it must be a complete JSON object; the tail then
        // closes the component, the list, the root and the document.
        Write("Track.prefab.json",
              R"({"root": {"name": "Track", "components": [{"type": "SplineContainer", "fields": )" + fields +
                  "}]}}");
        // Repeated calls overwrite the same Track file, so the table test relies on a failed load
        // not being remembered.
        return Resources::Load<engine::Prefab>("Track");
    }

private:
};

// Knot 0 of Main gives only a position, to show the defaults, while knot 1 sets all the fields
// used here. The link joins two knots that share the position (0, 0, 10).
const char* kTrack = R"({
    "splines": [
        {"name": "Main", "knots": [
            {"position": [0, 0, 0]},
            {"position": [0, 0, 10], "tangentIn": [0, 0, -2], "tangentOut": [0, 0, 3], "rotation": [0, 90, 0],
             "size": 4, "mode": "Bezier"},
            {"position": [5, 1, 20], "mode": "Linear"}]},
        {"name": "Loop", "closed": true, "knots": [
            {"position": [0, 0, 10]}, {"position": [-5, 0, 15]}, {"position": [-5, 0, 5]}]}
    ],
    "knotLinks": [[{"spline": 0, "knot": 1}, {"spline": 1, "knot": 0}]]
})";

TEST_F(SplineTypesTest, InstancedTemplateCarriesSplinesKnotsAndLinks) {
    auto prefab = LoadContainer(kTrack);
    ASSERT_TRUE(prefab) << (log().entries().empty() ? "" : log().entries().back().message);
    GameObject* track = engine::Instantiate(*prefab->root());
    auto* container = track->GetComponent<engine::SplineContainer>();
    ASSERT_NE(container, nullptr);
    ASSERT_EQ(container->splineCount(), 2);
    const engine::Spline& main = container->GetSpline(0);
    const engine::Spline& loop = container->GetSpline(1);
    ASSERT_EQ(main.knotCount(), 3);
    const engine::BezierKnot& k = main.knot(1);

    // Floats are compared with a tolerance because values such as the 90 degree turn pass through
    // a quaternion and back.
    const struct {
        const char* field;
        float actual;
        float expected;
    } cases[] = {
        {"knot position.z", k.position.z, 10.f},
        {"knot tangentIn.z", k.tangentIn.z, -2.f},
        {"knot tangentOut.z", k.tangentOut.z, 3.f},
        {"knot rotation (Euler y)", k.rotation.EulerAngles().y, 90.f},
        {"knot size", k.size, 4.f},
        {"knot left out keeps its size", main.knot(0).size, 1.f},
        {"last knot position.x", main.knot(2).position.x, 5.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_NEAR(c.actual, c.expected, 1e-3f);
    }
    EXPECT_EQ(k.mode, engine::TangentMode::Bezier);
    EXPECT_EQ(main.knot(0).mode, engine::TangentMode::AutoSmooth);
    EXPECT_EQ(main.knot(2).mode, engine::TangentMode::Linear);
    EXPECT_EQ(main.name(), "Main");
    EXPECT_FALSE(main.closed());
    EXPECT_TRUE(loop.closed());
    EXPECT_EQ(container->FindSpline("Loop"), 1);

    // The link joins the splines read before it, and the clone carries it.
    const auto linked = container->knotLinks().GetKnotLinks({0, 1});
    // Indices are {spline, knot}, and the answer includes the knot that was asked about.
    EXPECT_EQ(linked, (std::vector<SplineKnotIndex>{{0, 1}, {1, 0}}));
    const auto junctions = container->GetJunctionsBetween(0, 0.f, 1.f);
    ASSERT_EQ(junctions.size(), 1u);
    EXPECT_EQ(junctions[0].connections.size(), 2u);
}

// The third case names knot 5 of a two-knot spline; that error is about the links as a whole, so
// its path has no group index. The last two cases fail within one group and carry [0].
TEST_F(SplineTypesTest, BadValuesFailTheLoadNamingTheField) {
    const struct {
        const char* fields;
        const char* message;
    } cases[] = {
        {R"({"splines": [{"knots": [{"mode": "Curvy"}]}]})",
         "field 'components[0].SplineContainer.splines[0].knots[0].mode'"},
        {R"({"splines": [{"closed": "yes"}]})",
         "field 'components[0].SplineContainer.splines[0].closed': expected true or false"},
        {R"({"splines": [{"knots": [{}, {}]}], "knotLinks": [[{"spline": 0, "knot": 1}, {"spline": 0, "knot": 5}]]})",
         "field 'components[0].SplineContainer.knotLinks': the knot links name knot 5 of spline 0, which "
         "does "
         "not exist"},
        {R"({"splines": [{"knots": [{}, {}]}], "knotLinks": [[{"spline": 0, "knot": 1}]]})",
         "field 'components[0].SplineContainer.knotLinks[0]': a knot link group joins at least two knots"},
        {R"({"knotLinks": [[{"spline": -1, "knot": 0}, {"spline": 0, "knot": 0}]]})",
         "field 'components[0].SplineContainer.knotLinks[0]': knot 0 of spline -1 is not a knot index"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Without this, an error left by an earlier case could be matched or printed for the
        // current one.
        log().Clear();
        EXPECT_FALSE(LoadContainer(c.fields));
        EXPECT_TRUE(log().Contains(LogLevel::Error, c.message))
            << (log().entries().empty() ? "no log" : log().entries().back().message);
    }
}

} // namespace
