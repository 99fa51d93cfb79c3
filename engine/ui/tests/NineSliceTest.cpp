/*
 * Checks the vertex grids of sliced and tiled images. Each table row sets a size, type and centre
 * flag on an image with a bordered sprite, then compares the vertex count and the distinct x, y
 * and u values of its mesh. Comparing distinct coordinates describes the grid lines without fixing
 * the order of the quads. A separate test covers tiling a sprite that has no border.
 */
#include "UiFixture.h"

#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"

#include <algorithm>
#include <set>
#include <vector>

namespace engine::testing {
namespace {

// A 40 x 40 sprite with a border of 10 pixels on each side.
std::shared_ptr<Sprite> BorderedSprite() {
    // With 10 of 40 pixels on each side, the borders fall at u = 0.25 and 0.75, which are the
    // inner values in the expected sets.
    auto texture = std::make_shared<Texture2D>("Panel", 40, 40);
    auto sprite = std::make_shared<Sprite>(texture);
    sprite->SetBorder({10, 10, 10, 10});
    return sprite;
}

// The set sorts the values and merges exact duplicates. Two quads that compute a shared edge with
// slightly different rounding would leave two entries and fail the comparison.
std::set<float> Xs(const std::vector<UIVertex>& mesh) {
    std::set<float> out;
    for (const UIVertex& v : mesh)
        out.insert(v.position.x);
    return out;
}

std::set<float> Ys(const std::vector<UIVertex>& mesh) {
    std::set<float> out;
    for (const UIVertex& v : mesh)
        out.insert(v.position.y);
    return out;
}

std::set<float> Us(const std::vector<UIVertex>& mesh) {
    std::set<float> out;
    for (const UIVertex& v : mesh)
        out.insert(v.uv0.x);
    return out;
}

struct SliceCase {
    const char* name;
    Image::Type type;
    Vector2 size;
    bool fillCenter;
    // Quads do not share vertices: each one adds two triangles, so six vertices.
    size_t quads;
    std::set<float> xs, ys, us;
};

void PrintTo(const SliceCase& c, std::ostream* os) {
    *os << c.name;
}

class NineSlice : public UiTest, public ::testing::WithParamInterface<SliceCase> {};

TEST_P(NineSlice, GridFollowsTheBordersAndTheRectangle) {
    const SliceCase& c = GetParam();
    Canvas& canvas = MakeCanvas();
    Image& image = MakeImage(canvas.transform(), "Panel", {0, 0}, c.size);
    image.SetSprite(BorderedSprite());
    image.SetType(c.type);
    image.SetFillCenter(c.fillCenter);
    const std::vector<UIVertex>& mesh = image.mesh();
    EXPECT_EQ(mesh.size(), c.quads * 6);
    EXPECT_EQ(Xs(mesh), c.xs);
    EXPECT_EQ(Ys(mesh), c.ys);
    EXPECT_EQ(Us(mesh), c.us);
}

// In TiledLarger the count is 4 corners, 4 tiles along both top and bottom, 2 along both sides and
// 4 x 2 in the centre: 24 quads. Across, tiles start at -35, -15, 5 and 25, and the last is cut at
// 35 after half its width, so its u ends at 0.25 + 0.5 * 0.5 = 0.5. In the 10 x 10 cases the
// shrunken corners still show the whole border, so u keeps 0.25 and 0.75.
INSTANTIATE_TEST_SUITE_P(
    Slices, NineSlice,
    ::testing::Values(
        // Corners stay 10 units, edges and centre stretch.
        SliceCase{"SlicedLarger",
                  Image::Type::Sliced,
                  {100, 60},
                  true,
                  9,
                  {-50, -40, 40, 50},
                  {-30, -20, 20, 30},
                  {0, 0.25f, 0.75f, 1}},
        SliceCase{"SlicedWithoutCentre",
                  Image::Type::Sliced,
                  {100, 60},
                  false,
                  8,
                  {-50, -40, 40, 50},
                  {-30, -20, 20, 30},
                  {0, 0.25f, 0.75f, 1}},
        // 10 x 10 is half the borders: they shrink to 5 and the centre vanishes.
        SliceCase{"SlicedSmaller",
                  Image::Type::Sliced,
                  {10, 10},
                  true,
                  4,
                  {-5, 0, 5},
                  {-5, 0, 5},
                  {0, 0.25f, 0.75f, 1}},
        // The 20-unit centre repeats: 70 = 3.5 tiles across, 40 = 2 tiles up; the last one is cut.
        SliceCase{"TiledLarger",
                  Image::Type::Tiled,
                  {90, 60},
                  true,
                  4 + 2 * 4 + 2 * 2 + 4 * 2,
                  {-45, -35, -15, 5, 25, 35, 45},
                  {-30, -20, 0, 20, 30},
                  {0, 0.25f, 0.5f, 0.75f, 1}},
        SliceCase{"TiledSmaller",
                  Image::Type::Tiled,
                  {10, 10},
                  true,
                  4,
                  {-5, 0, 5},
                  {-5, 0, 5},
                  {0, 0.25f, 0.75f, 1}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(UiTest, TiledWithoutABorderRepeatsTheWholeSprite) {
    Canvas& canvas = MakeCanvas();
    Image& image = MakeImage(canvas.transform(), "Floor", {0, 0}, {100, 40});
    image.SetSprite(std::make_shared<Sprite>(std::make_shared<Texture2D>("Tile", 40, 40)));
    image.SetType(Image::Type::Tiled);
    // The width of 100 holds 2.5 tiles of 40, so two whole quads and a half one, in a single row
    // because the height is exactly 40. The cut quad spans 30 to 50 and ends at u = 0.5.
    EXPECT_EQ(image.mesh().size(), 3u * 6u);
    EXPECT_EQ(Xs(image.mesh()), (std::set<float>{-50, -10, 30, 50}));
    EXPECT_EQ(Us(image.mesh()), (std::set<float>{0, 0.5f, 1}));
}

} // namespace
} // namespace engine::testing
