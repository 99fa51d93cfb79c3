/*
 * Checks how layout groups, layout elements and the size fitter place and size child rects, and
 * when a frame repeats that work. ColumnTest builds a vertical group whose rows are added by Row()
 * and measured by TopAndHeight(), and the column tests share that state. Settings are mostly plain
 * fields, so a test sets them first and then runs layout through a forced rebuild, a canvas update
 * or a frame step before it measures. The remaining tests build their own horizontal, grid and
 * text layouts on a bare canvas.
 */
#include "UiFixture.h"

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <functional>
#include <vector>

namespace engine::testing {
namespace {

// A 400 x 600 column on the canvas with rows below it.
class ColumnTest : public UiTest {
protected:
    // Members initialise in declaration order, and each one here needs the one before it, so
    // canvas_, column_ and group_ must stay declared in that order. The pivot is the column's
    // top-left corner, placed at y 600, so the top edge stays at 600 when the height changes.
    ColumnTest()
        : canvas_(MakeCanvas()),
          column_(MakeRect(canvas_.transform(), "Column", {0, 0}, {0, 0}, {0, 1}, {0, 600}, {400, 600})),
          group_(*column_.gameObject().AddComponent<VerticalLayoutGroup>()) {}

    // A negative preferred height means the row gets no LayoutElement and has only its rect size.
    // Zero still adds one.
    RectTransform& Row(float height, float preferred = -1.f) {
        RectTransform& r =
            MakeBox(column_.transform(), "Row" + std::to_string(rows_.size()), {0, 0}, {50, height});
        if (preferred >= 0.f)
            r.gameObject().AddComponent<LayoutElement>()->preferredHeightValue = preferred;
        rows_.push_back(&r);
        return r;
    }
    // Top edge of a row measured down from the column's top, and its height.
    Vector2 TopAndHeight(const RectTransform& r) const {
        // Corner 0 is the bottom-left and corner 1 the top-left. World y grows upwards, so the
        // distance from the top is 600 minus the corner's y.
        const auto corners = r.GetWorldCorners();
        return {600.f - corners[1].y, corners[1].y - corners[0].y};
    }

    Canvas& canvas_;
    RectTransform& column_;
    VerticalLayoutGroup& group_;
    std::vector<RectTransform*> rows_;
};

struct ColumnCase {
    // Also becomes the generated test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    bool controlHeight;
    bool forceExpandHeight;
    float spacing;
    RectOffset padding;
    std::vector<Vector2> expected; // (top, height) of rows 50, 100 (pref 120), 30
};

void PrintTo(const ColumnCase& c, std::ostream* os) {
    *os << c.name;
}

class ColumnTable : public ColumnTest, public ::testing::WithParamInterface<ColumnCase> {};

TEST_P(ColumnTable, RowsStackFromTheTop) {
    const ColumnCase& c = GetParam();
    group_.childControlHeight = c.controlHeight;
    group_.childForceExpandHeight = c.forceExpandHeight;
    group_.spacing = c.spacing;
    group_.padding = c.padding;
    Row(50.f, 50.f);
    Row(100.f, 120.f);
    Row(30.f, 30.f);
    // Nothing is placed until this call, so the settings and the rows must all be in place before
    // it.
    LayoutRebuilder::ForceRebuildLayoutImmediate(column_);
    for (size_t i = 0; i < c.expected.size(); ++i)
        EXPECT_TRUE(Near(TopAndHeight(*rows_[i]), c.expected[i], 0.01f))
            << "row " << i << " got " << TopAndHeight(*rows_[i]).x << ", " << TopAndHeight(*rows_[i]).y;
}

// In FixedSizes the third padding value is the top one: the rows start at 5, then 5 + 50 + 10 =
// 65, then 65 + 100 + 10 = 175. In ForceExpand the preferred heights 50 + 120 + 30 leave 400 of
// the column's 600, so each row gains 133.333 and the second starts at 183.333.
INSTANTIATE_TEST_SUITE_P(
    Columns, ColumnTable,
    ::testing::Values(
        // Fixed sizes: the group only positions; spacing and padding add up.
        ColumnCase{"FixedSizes", false, false, 10.f, {0, 0, 5, 0}, {{5, 50}, {65, 100}, {175, 30}}},
        // Preferred sizes: the layout element's 120 wins over the rect's 100.
        ColumnCase{"PreferredSizes", true, false, 0.f, {}, {{0, 50}, {50, 120}, {170, 30}}},
        // Force expand: 400 spare units shared equally.
        ColumnCase{"ForceExpand",
                   true,
                   true,
                   0.f,
                   {},
                   {{0, 50 + 133.333f}, {183.333f, 120 + 133.333f}, {436.667f, 163.333f}}}),
    [](const auto& p) { return std::string(p.param.name); });

// A layout element whose size calculation fails with something that is not a std::exception.
class FailingElement final : public Behaviour, public ILayoutElement {
public:
    // Has no std::exception base, so a handler for that type alone would not catch it; the log
    // then has no message text to quote and says "unknown exception".
    struct Oddball {};
    void CalculateLayoutInputVertical() override { throw Oddball{}; }
};

TEST_F(ColumnTest, AThrowingElementIsLoggedAndThePassPlacesTheOthers) {
    group_.childControlHeight = false;
    group_.childForceExpandHeight = false;
    Row(50.f);
    Row(30.f).gameObject().AddComponent<FailingElement>();
    Row(40.f);
    LayoutRebuilder::ForceRebuildLayoutImmediate(column_);
    EXPECT_TRUE(log().Contains(
        LogLevel::Error,
        "Exception in layout size calculation of FailingElement on 'Row1': unknown exception"));
    // The failing row still takes up its rect height of 30, so the third row starts at 50 + 30 =
    // 80.
    EXPECT_TRUE(Near(TopAndHeight(*rows_[2]), {80.f, 40.f})) << "the rows after it are still placed";
}

TEST_F(ColumnTest, InactiveAndIgnoredChildrenAreLeftOut) {
    group_.childControlHeight = false;
    group_.childForceExpandHeight = false;
    Row(50.f);
    RectTransform& hidden = Row(70.f);
    RectTransform& link = Row(80.f);
    RectTransform& last = Row(40.f);
    hidden.gameObject().SetActive(false);
    link.gameObject().AddComponent<LayoutElement>()->ignoreLayout = true;
    // A position the group would never choose, so the check after the rebuild shows that the
    // ignored row was not moved.
    link.SetAnchoredPosition({123.f, 45.f});
    LayoutRebuilder::ForceRebuildLayoutImmediate(column_);
    EXPECT_TRUE(Near(TopAndHeight(last), {50.f, 40.f}));
    EXPECT_TRUE(Near(link.anchoredPosition(), {123.f, 45.f}));
    // Only the 50 and 40 rows count towards the preferred height; the inactive 70 and the ignored
    // 80 do not.
    EXPECT_NEAR(LayoutUtility::GetPreferredHeight(column_), 90.f, 1e-3f);
}

TEST_F(ColumnTest, ContentSizeFitterGrowsTheColumnWithItsRows) {
    // The rows start with a rect height of 0, so the group has to control their height for the
    // preferred 60 to take effect.
    group_.childControlHeight = true;
    group_.childForceExpandHeight = false;
    group_.spacing = 4.f;
    column_.gameObject().AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 10; ++i)
        Row(0.f, 60.f);
    Canvas::ForceUpdateCanvases();
    // Spacing goes between rows only, so ten rows have nine gaps and the column becomes 636 tall.
    // The last row then starts after nine steps of 60 + 4, at 576.
    EXPECT_NEAR(column_.rect().height, 10 * 60.f + 9 * 4.f, 1e-3f);
    EXPECT_TRUE(Near(TopAndHeight(*rows_[9]), {9 * 64.f, 60.f}));
}

// Counts the size calculations layout asks of its object.
struct CountingElement : Behaviour, ILayoutElement {
    int calculations = 0;
    // Counts horizontal passes only. That is enough to tell whether layout ran, and the tests
    // compare counts instead of expecting an exact number per pass.
    void CalculateLayoutInputHorizontal() override { ++calculations; }
};

// Frames lay out a canvas only when something layout reads changed: setters, public layout
// settings, activation, enabled flags and new objects all count.
TEST_F(ColumnTest, FramesLayOutOnlyAfterAChange) {
    group_.childControlHeight = true;
    group_.childForceExpandHeight = false;
    RectTransform& first = Row(0.f, 60.f);
    RectTransform& second = Row(0.f, 60.f);
    auto* counter = second.gameObject().AddComponent<CountingElement>();
    Step();
    // Baseline for the idle frames that follow; it must be read after the first frame has laid the
    // column out.
    const int laidOut = counter->calculations;
    EXPECT_GT(laidOut, 0);
    Step(3);
    EXPECT_EQ(counter->calculations, laidOut) << "nothing changed";

    struct Case {
        const char* change;
        std::function<void()> apply;
        float secondTop; // where the second row lands
    };
    // The cases run in order on the same column and their effects add up. The first row's 80 puts
    // the second at 80, and spacing 10 moves it to 90. Shrinking the column leaves it there,
    // because the top edge stays fixed. Deactivating the first row gives 0 and activating it
    // restores 90. Disabling its LayoutElement removes its preferred height, which leaves only the
    // spacing of 10.
    const Case cases[] = {
        {"a public layout setting",
         [&] { first.gameObject().GetComponent<LayoutElement>()->preferredHeightValue = 80.f; }, 80.f},
        {"a group setting", [&] { group_.spacing = 10.f; }, 90.f},
        {"a rect setter",
         [&] {
             column_.SetSizeDelta({400.f, 500.f});
         },
         90.f},
        {"an object deactivated", [&] { first.gameObject().SetActive(false); }, 0.f},
        {"an object activated", [&] { first.gameObject().SetActive(true); }, 90.f},
        {"a component disabled", [&] { first.gameObject().GetComponent<LayoutElement>()->SetEnabled(false); },
         10.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Read before apply(), so the count also covers a change that would lay out at once
        // instead of in the next frame.
        const int before = counter->calculations;
        c.apply();
        Step();
        EXPECT_GT(counter->calculations, before);
        EXPECT_NEAR(TopAndHeight(second).x, c.secondTop, 1e-3f);
        const int after = counter->calculations;
        // A second frame without a change must not calculate again; this catches a layout pass
        // that marks its own canvas as changed.
        Step();
        EXPECT_EQ(counter->calculations, after) << "settled again";
    }
    Row(0.f, 60.f);
    const int before = counter->calculations;
    Step();
    EXPECT_GT(counter->calculations, before) << "a new row";
}

TEST_F(UiTest, HorizontalRowOfDotsWithAllFlagsOffKeepsDotSizes) {
    Canvas& canvas = MakeCanvas();
    RectTransform& holder = MakeRect(canvas.transform(), "Holder", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 40});
    auto* row = holder.gameObject().AddComponent<HorizontalLayoutGroup>();
    row->spacing = 3 * 20.f;
    row->childControlWidth = row->childControlHeight = false;
    // With expansion on, the spare 20 units would be shared out among the dots instead of being
    // left for the alignment to centre.
    row->childForceExpandWidth = row->childForceExpandHeight = false;
    row->childAlignment = TextAnchor::MiddleCenter;
    std::vector<RectTransform*> dots;
    for (int i = 0; i < 3; ++i)
        dots.push_back(&MakeBox(holder.transform(), "Dot", {0, 0}, {20, 20}));
    LayoutRebuilder::ForceRebuildLayoutImmediate(holder);
    // 3 dots of 20 and 2 gaps of 60 = 180, centred in 200.
    const float xs[3] = {10.f, 90.f, 170.f};
    for (int i = 0; i < 3; ++i) {
        const auto c = dots[static_cast<size_t>(i)]->GetWorldCorners();
        EXPECT_NEAR(c[0].x, xs[i], 1e-3f) << i;
        // The holder is 40 tall and a dot 20, so centring leaves 10 below it.
        EXPECT_NEAR(c[0].y, 10.f, 1e-3f) << i;
        EXPECT_NEAR(c[2].x - c[0].x, 20.f, 1e-3f);
    }
}

TEST_F(UiTest, GridFillsRowsFromTheTopLeft) {
    Canvas& canvas = MakeCanvas();
    RectTransform& area = MakeRect(canvas.transform(), "Grid", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {250, 400});
    auto* grid = area.gameObject().AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 5};
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(&MakeBox(area.transform(), "Cell", {0, 0}, {1, 1}));
    // Two columns need 100 + 10 + 100 = 210 and a third would need 320, so the 250-wide area holds
    // two. Index 4 is therefore row 2, column 0, with its top two steps of 50 + 5 below 400. The 1
    // x 1 boxes take the cell size.
    LayoutRebuilder::ForceRebuildLayoutImmediate(area);
    // Two columns fit in 250; the fifth cell starts the third row.
    const auto c4 = cells[4]->GetWorldCorners();
    EXPECT_NEAR(c4[0].x, 0.f, 1e-3f);
    EXPECT_NEAR(c4[1].y, 400.f - 2 * 55.f, 1e-3f);
    const auto c1 = cells[1]->GetWorldCorners();
    EXPECT_NEAR(c1[0].x, 110.f, 1e-3f);
    EXPECT_NEAR(c1[2].x - c1[0].x, 100.f, 1e-3f);
}

TEST_F(UiTest, TextPreferredHeightDrivesItsRowAndWrapsAtTheRowWidth) {
    Canvas& canvas = MakeCanvas();
    RectTransform& column =
        MakeRect(canvas.transform(), "Column", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 1000});
    auto* group = column.gameObject().AddComponent<VerticalLayoutGroup>();
    group->childForceExpandHeight = false;
    RectTransform& label = MakeBox(column.transform(), "Label", {0, 0}, {10, 10});
    auto* text = label.gameObject().AddComponent<Text>();
    text->SetFontSize(40.f);
    text->SetText("one");
    LayoutRebuilder::ForceRebuildLayoutImmediate(column);
    // Measured instead of hard-coded, so the test does not depend on the font's exact line height.
    const float oneLine = label.rect().height;
    EXPECT_GT(oneLine, 40.f);
    // The group also sets the width, replacing the label's initial 10 with the column's 300. That
    // width is what the longer text has to wrap at.
    EXPECT_NEAR(label.rect().width, 300.f, 1e-3f);
    text->SetText("a much longer sentence that cannot fit on a single line of three hundred units");
    LayoutRebuilder::ForceRebuildLayoutImmediate(column);
    // Two lines is only a lower bound, because the number of wrapped lines depends on glyph
    // widths.
    EXPECT_GE(label.rect().height, 2.f * oneLine - 1e-3f);
}

} // namespace
} // namespace engine::testing
