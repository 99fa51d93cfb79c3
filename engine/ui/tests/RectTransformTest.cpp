/*
 * Checks how anchors, pivot, position and size turn into world corners, and how those values react
 * to edits, parent changes and canvas scaling. The anchor table sets a screen size per case and
 * compares corners in pixels, which works because a canvas without a scaler maps one unit to one
 * pixel. The other tests change one thing at a time on a live hierarchy and read the result back
 * without running a frame or a layout pass. Several of them rely on the fixture's default screen
 * of 1000 x 2000.
 */
#include "UiFixture.h"

#include "engine/ui/RectTransformUtility.h"

namespace engine::testing {
namespace {

struct AnchorCase {
    const char* name;
    Vector2 screen;
    // Same order as the arguments of MakeRect. sizeDelta is added to the span between the anchors,
    // so it is the full size only where the two anchors coincide.
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expectedWorld; // in screen pixels (overlay canvas)
};

void PrintTo(const AnchorCase& c, std::ostream* os) {
    *os << c.name;
}

class AnchorTable : public UiTest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(AnchorTable, WorldCornersMatchTheExpectedScreenRect) {
    const AnchorCase& c = GetParam();
    // The size is set before the canvas is created, so the canvas has this case's screen from the
    // start.
    UiScreen::SetSize(c.screen.x, c.screen.y);
    Canvas& canvas = MakeCanvas();
    RectTransform& rt =
        MakeRect(canvas.transform(), "R", c.anchorMin, c.anchorMax, c.pivot, c.anchoredPosition, c.sizeDelta);
    // Corner 0 is the bottom-left and corner 2 the top-right, which together fix the whole
    // axis-aligned rect.
    const auto corners = rt.GetWorldCorners();
    EXPECT_NEAR(corners[0].x, c.expectedWorld.xMin(), 1e-2f);
    EXPECT_NEAR(corners[0].y, c.expectedWorld.yMin(), 1e-2f);
    EXPECT_NEAR(corners[2].x, c.expectedWorld.xMax(), 1e-2f);
    EXPECT_NEAR(corners[2].y, c.expectedWorld.yMax(), 1e-2f);
    EXPECT_NEAR(rt.rect().width, c.expectedWorld.width, 1e-2f);
}

// In CentreBoxOffset the anchor (400, 300) plus (10, -20) puts the pivot at (410, 280), and half
// the size taken off gives (360, 255). In StretchInset the size is 640 - 20 by 480 - 40, and the
// centred pivot splits the difference into margins of 10 and 20. In TopBar the pivot sits on the
// top edge, so 200 units hang down from 1920 to 1720.
INSTANTIATE_TEST_SUITE_P(
    Screens, AnchorTable,
    ::testing::Values(
        AnchorCase{"CentreBox",
                   {1000, 2000},
                   {.5f, .5f},
                   {.5f, .5f},
                   {.5f, .5f},
                   {0, 0},
                   {100, 50},
                   {450, 975, 100, 50}},
        AnchorCase{"CentreBoxOffset",
                   {800, 600},
                   {.5f, .5f},
                   {.5f, .5f},
                   {.5f, .5f},
                   {10, -20},
                   {100, 50},
                   {360, 255, 100, 50}},
        AnchorCase{"BottomLeftPivot", {800, 600}, {0, 0}, {0, 0}, {0, 0}, {5, 7}, {30, 40}, {5, 7, 30, 40}},
        AnchorCase{"TopRightPivot",
                   {1248, 2688},
                   {1, 1},
                   {1, 1},
                   {1, 1},
                   {-10, -10},
                   {100, 100},
                   {1138, 2578, 100, 100}},
        AnchorCase{"Stretch", {1000, 2000}, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {0, 0, 1000, 2000}},
        AnchorCase{
            "StretchInset", {640, 480}, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}, {10, 20, 620, 440}},
        AnchorCase{"TopBar", {1080, 1920}, {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 200}, {0, 1720, 1080, 200}},
        AnchorCase{"HalfWidth", {1000, 500}, {0, 0}, {.5f, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0, 500, 500}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(UiTest, CanvasScalerMatchingHeightSizesTheCanvasInReferenceUnits) {
    UiScreen::SetSize(624.f, 1344.f); // half the reference
    Canvas& canvas = MakeCanvas();
    auto* scaler = canvas.gameObject().AddComponent<CanvasScaler>();
    scaler->SetMatchWidthOrHeight(1.f);
    // A match of 1 uses the height ratio alone: 1344 / 2688 = 0.5. The canvas rect is then the
    // screen divided by that factor, so it measures 2688 units in height.
    EXPECT_NEAR(canvas.scaleFactor(), 0.5f, 1e-5f);
    EXPECT_NEAR(canvas.rectTransform().rect().height, 2688.f, 1e-2f);
    // A 1248-wide bar in canvas units covers the whole screen width in pixels.
    RectTransform& bar = MakeRect(canvas.transform(), "Bar", {0, 0}, {1, 0}, {.5f, 0}, {0, 0}, {0, 100});
    const auto corners = bar.GetWorldCorners();
    EXPECT_NEAR(corners[3].x - corners[0].x, 624.f, 1e-2f);
    // World corners are in pixels, so the bar's 100 units appear as 50.
    EXPECT_NEAR(corners[1].y - corners[0].y, 50.f, 1e-2f);
}

TEST_F(UiTest, ScaleFactorBlendsWidthAndHeightRatios) {
    struct Case {
        Vector2 screen;
        float match;
        // The last case separates a geometric blend from an average: ratios 2 and 1 at match 0.5
        // give the square root of 2, where an average would give 1.5.
        float expected;
    } cases[] = {{{1248, 2688}, 0.f, 1.f},
                 {{624, 2688}, 0.f, 0.5f},
                 {{624, 2688}, 1.f, 1.f},
                 {{624, 1344}, 0.5f, 0.5f},
                 {{2496, 2688}, 0.5f, 1.41421356f}};
    auto& scaler = *MakeCanvas().gameObject().AddComponent<CanvasScaler>();
    for (const Case& c : cases) {
        scaler.SetMatchWidthOrHeight(c.match);
        // The screen size is passed in, so the cases need no change to the global screen.
        EXPECT_NEAR(scaler.ComputeScaleFactor(c.screen), c.expected, 1e-4f)
            << c.screen.x << "x" << c.screen.y;
    }
}

TEST_F(UiTest, OffsetsEditTheEdgesAndKeepTheOtherEdge) {
    Canvas& canvas = MakeCanvas();
    RectTransform& rt = MakeRect(canvas.transform(), "Fill", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
    // offsetMax is measured from the upper anchor, so -250 puts the right edge at 1000 - 250 = 750
    // and leaves the left edge at 0.
    rt.SetOffsetMax({-250.f, 0.f}); // the "SetRight" of a bar fill
    EXPECT_NEAR(rt.rect().width, 750.f, 1e-3f);
    EXPECT_NEAR(rt.GetWorldCorners()[0].x, 0.f, 1e-3f);
    rt.SetOffsetMin({100.f, 10.f});
    EXPECT_TRUE(Near(rt.offsetMin(), {100.f, 10.f}));
    EXPECT_TRUE(Near(rt.offsetMax(), {-250.f, 0.f}));
    // Moving the lower-left edges must not shift the right edge, although the size and the
    // anchored position both change underneath.
    EXPECT_NEAR(rt.GetWorldCorners()[2].x, 750.f, 1e-3f);
}

TEST_F(UiTest, ParentResizeMovesAnchoredChildrenAndWorldMovesUpdateAnchoredPosition) {
    Canvas& canvas = MakeCanvas();
    RectTransform& panel = MakeBox(canvas.transform(), "Panel", {0, 0}, {400, 400});
    RectTransform& corner = MakeRect(panel.transform(), "Corner", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50});
    // The panel is centred at x 500 and 400 wide, so its right edge is at 700; at 600 wide it
    // moves to 800.
    EXPECT_NEAR(corner.GetWorldCorners()[2].x, 700.f, 1e-3f);
    panel.SetSizeDelta({600, 600});
    EXPECT_NEAR(corner.GetWorldCorners()[2].x, 800.f, 1e-3f); // still in the corner
    EXPECT_TRUE(Near(corner.anchoredPosition(), {0, 0}));

    corner.SetPosition({500.f, 1000.f, 0.f}); // e.g. a world-position tween
    // The pivot is now at (500, 1000) while the panel's top-right corner, which is the anchor, is
    // at (800, 1300). The anchored position is the difference.
    EXPECT_TRUE(Near(corner.anchoredPosition(), {-300.f, -300.f}));
}

TEST_F(UiTest, ReparentKeepingLocalPoseKeepsTheAnchoredLayout) {
    Canvas& canvas = MakeCanvas();
    RectTransform& a = MakeRect(canvas.transform(), "A", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100});
    RectTransform& b = MakeRect(canvas.transform(), "B", {0, 0}, {0, 0}, {0, 0}, {500, 500}, {200, 200});
    RectTransform& row = MakeRect(a.transform(), "Row", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
    // Passing false keeps the anchored values, so the stretched row takes on B's position and its
    // width of 200.
    row.transform().SetParent(&b.transform(), false);
    EXPECT_NEAR(row.rect().width, 200.f, 1e-3f);
    EXPECT_NEAR(row.GetWorldCorners()[0].x, 500.f, 1e-3f);
    // Keeping the world pose instead: the anchored position follows the new parent.
    row.transform().SetParent(&a.transform(), true);
    EXPECT_NEAR(row.GetWorldCorners()[0].x, 550.f, 1e-3f); // centre (600) kept, size now from A
    row.SetOffsetMin({0, 0});
    // Both offsets are needed, since each setter moves only its own edges; with both at zero the
    // row fills A again.
    row.SetOffsetMax({0, 0});
    EXPECT_NEAR(row.GetWorldCorners()[0].x, 0.f, 1e-3f);
}

TEST_F(UiTest, ScreenPointToLocalPointOnAnOverlay) {
    Canvas& canvas = MakeCanvas();
    RectTransform& box = MakeRect(canvas.transform(), "Box", {0, 0}, {0, 0}, {0, 0}, {100, 200}, {50, 50});
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(box, {110, 230}, nullptr, local));
    // The local point is measured from the pivot, here the box's bottom-left corner at (100, 200).
    EXPECT_TRUE(Near(local, {10, 30}));
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(box, {149, 249}, nullptr));
    // The box ends at x 150, so 149 and 151 test the two sides of its right edge.
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(box, {151, 249}, nullptr));
    Vector3 centre;
    ASSERT_TRUE(RectTransformUtility::ScreenCenterToWorldPointInRectangle(box, nullptr, centre));
    // The result is the centre of the screen, not of the box, which only supplies the plane.
    EXPECT_NEAR(centre.x, 500.f, 1e-3f);
    EXPECT_NEAR(centre.y, 1000.f, 1e-3f);
}

} // namespace
} // namespace engine::testing
