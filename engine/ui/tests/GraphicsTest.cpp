/*
 * Checks the geometry and colour that UI graphics produce: filled image meshes, meshes rewritten
 * by a modifier, and alpha multiplied through canvas groups. The fill table runs one test body
 * over FillCase rows and compares triangle area, so it does not depend on how a fill is split into
 * triangles. The modifier test depends on call order, because reading mesh() performs a pending
 * rebuild and later counts build on earlier reads.
 */
#include "UiFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/MeshModifier.h"
#include "engine/ui/VertexHelper.h"

#include <cmath>
#include <vector>

namespace engine::testing {
namespace {

// Sums half the absolute cross product of each vertex triple, so winding does not matter, but
// overlapping triangles would count twice.
float Area(const std::vector<UIVertex>& tris) {
    float a = 0.f;
    // Adding 2 to i, rather than subtracting from size(), keeps the unsigned comparison correct
    // for an empty mesh, which gives area 0.
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const Vector3 p = tris[i].position, q = tris[i + 1].position, r = tris[i + 2].position;
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return a;
}

struct FillCase {
    const char* name;
    Image::FillMethod method;
    int origin;
    float amount;
    float expectedFraction;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// raw bytes.
void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.name;
}

class FillTable : public UiTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTable, FilledAreaFollowsTheAmount) {
    const FillCase& c = GetParam();
    Canvas& canvas = MakeCanvas();
    Image& image = MakeImage(canvas.transform(), "Gauge", {0, 0}, {100, 100});
    image.SetType(Image::Type::Filled);
    image.SetFillMethod(c.method);
    image.SetFillOrigin(c.origin);
    image.SetFillAmount(c.amount);
    EXPECT_NEAR(Area(image.mesh()) / 10000.f, c.expectedFraction, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Fills, FillTable,
    ::testing::Values(FillCase{"HorizontalHalf", Image::FillMethod::Horizontal, 0, 0.5f, 0.5f},
                      FillCase{"VerticalTenth", Image::FillMethod::Vertical, 1, 0.1f, 0.1f},
                      FillCase{"RadialQuarter", Image::FillMethod::Radial360, 0, 0.25f, 0.25f},
                      FillCase{"RadialThreeQuarters", Image::FillMethod::Radial360, 2, 0.75f, 0.75f},
                      FillCase{"RadialEighth", Image::FillMethod::Radial360, 0, 0.125f, 0.125f},
                      FillCase{"Radial180Half", Image::FillMethod::Radial180, 0, 0.5f, 0.5f},
                      FillCase{"Radial90Half", Image::FillMethod::Radial90, 0, 0.5f, 0.5f},
                      FillCase{"Empty", Image::FillMethod::Radial360, 0, 0.f, 0.f},
                      FillCase{"Full", Image::FillMethod::Radial360, 0, 1.f, 1.f}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(UiTest, HorizontalFillFromTheRightKeepsTheRightEdge) {
    Canvas& canvas = MakeCanvas();
    Image& image = MakeImage(canvas.transform(), "Bar", {0, 0}, {100, 20});
    image.SetType(Image::Type::Filled);
    image.SetFillMethod(Image::FillMethod::Horizontal);
    image.SetFillOrigin(static_cast<int>(Image::OriginHorizontal::Right));
    image.SetFillAmount(0.3f);
    float minX = 1e9f;
    for (const UIVertex& v : image.mesh())
        minX = std::min(minX, v.position.x);
    // The bar spans -50 to 50, and 0.3 of its width is 30, so the fill starts at 20. An empty mesh
    // would leave minX at 1e9 and fail here.
    EXPECT_NEAR(minX, 50.f - 30.f, 1e-3f);
}

// Pushes every vertex up by 5 and doubles the strip count, like an arc effect would.
class Lift final : public MeshModifier {
public:
    void ModifyMesh(VertexHelper& vh) override {
        ++calls;
        std::vector<UIVertex> stream;
        vh.GetUIVertexStream(stream);
        for (UIVertex& v : stream)
            v.position.y += lift;
        vh.AddUIVertexTriangleStream(stream);
    }
    void SetLift(float l) {
        lift = l;
        // The mesh is cached, so a new lift shows up only once the vertices are marked dirty.
        SetVerticesDirty();
    }
    float lift = 5.f;
    int calls = 0;
};

TEST_F(UiTest, MeshModifierReshapesTheMeshAndRebuildsOnlyWhenDirty) {
    Canvas& canvas = MakeCanvas();
    Image& image = MakeImage(canvas.transform(), "Arc", {0, 0}, {100, 20});
    auto* lift = image.gameObject().AddComponent<Lift>();
    const auto& mesh = image.mesh();
    ASSERT_EQ(mesh.size(), 6u);
    EXPECT_NEAR(mesh[0].position.y, -10.f + 5.f, 1e-4f);
    EXPECT_EQ(mesh[0].normal, Vector3(0.f, 0.f, -1.f));
    image.mesh();
    EXPECT_EQ(lift->calls, 1); // nothing changed, nothing rebuilt
    lift->SetLift(8.f);
    // Must be checked before the next mesh() call, which rebuilds.
    EXPECT_TRUE(image.verticesDirty());
    EXPECT_NEAR(image.mesh()[0].position.y, -2.f, 1e-4f);
    lift->SetEnabled(false);
    // Without the modifier the bottom edge of the 20-unit-tall rect is back at -10.
    EXPECT_NEAR(image.mesh()[0].position.y, -10.f, 1e-4f);
}

TEST_F(UiTest, CanvasGroupsMultiplyDrawnAlphaUnlessIgnored) {
    Canvas& canvas = MakeCanvas();
    RectTransform& panel = MakeBox(canvas.transform(), "Panel", {0, 0}, {100, 100});
    Image& image = MakeImage(panel.transform(), "Icon", {0, 0}, {10, 10});
    image.SetColor({1, 1, 1, 0.5f});
    canvas.gameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    auto* inner = panel.gameObject().AddComponent<CanvasGroup>();
    inner->SetAlpha(0.4f);
    // Image 0.5, canvas 0.5 and panel 0.4 multiply to 0.1; ignoring the parent groups drops the
    // canvas factor and gives 0.2.
    EXPECT_NEAR(image.drawColor().a, 0.5f * 0.5f * 0.4f, 1e-5f);
    inner->ignoreParentGroups = true;
    EXPECT_NEAR(image.drawColor().a, 0.5f * 0.4f, 1e-5f);
}

} // namespace
} // namespace engine::testing
