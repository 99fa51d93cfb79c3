/*
 * Checks scrolling of a tall column inside a smaller viewport: normalized position, pointer
 * clipping, dragging with inertia, and behaviour at the edges. The fixture builds the hierarchy
 * and runs layout once, so tests start with the content at its full height and scrolled to the
 * top. Tests then either set positions directly or feed the pointer, stepping frames so that the
 * scroll rect can react. Scroll distance is read from the content's anchored y, which grows as the
 * content moves up.
 */
#include "UiFixture.h"

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine::testing {
namespace {

// A 400 x 500 viewport over a column of 20 rows of 100 (content 2000 tall), anchored at the top.
class ScrollTest : public UiTest {
protected:
    // Each reference is initialised from earlier ones, so the member order matters. The content is
    // anchored and pivoted at the viewport's top edge: it grows downwards, and its anchored y is 0
    // at the top of the list.
    ScrollTest()
        : canvas_(MakeCanvas()), view_(MakeImage(canvas_.transform(), "View", {0, 0}, {400, 500})),
          viewport_(*view_.GetComponent<RectTransform>()),
          content_(MakeRect(viewport_.transform(), "Content", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 0})),
          scroll_(*view_.gameObject().AddComponent<ScrollRect>()) {
        view_.gameObject().AddComponent<RectMask2D>();
        auto* column = content_.gameObject().AddComponent<VerticalLayoutGroup>();
        column->childForceExpandHeight = false;
        // Gives the content the height of its rows, 20 * 100 = 2000; its own size delta starts at
        // zero.
        content_.gameObject().AddComponent<ContentSizeFitter>()->verticalFit =
            ContentSizeFitter::FitMode::PreferredSize;
        for (int i = 0; i < 20; ++i) {
            Image& row = MakeImage(content_.transform(), "Row" + std::to_string(i), {0, 0}, {10, 10});
            row.gameObject().AddComponent<LayoutElement>()->preferredHeightValue = 100.f;
        }
        scroll_.SetContent(&content_);
        scroll_.SetViewport(&viewport_);
        scroll_.horizontal = false;
        // Without this pass the content would still have no height, and there would be nothing to
        // scroll in the tests.
        Canvas::ForceUpdateCanvases();
    }
    Canvas& canvas_;
    Image& view_;
    RectTransform& viewport_;
    RectTransform& content_;
    ScrollRect& scroll_;
};

TEST_F(ScrollTest, NormalizedPositionOneIsTheTopAndZeroTheBottom) {
    EXPECT_NEAR(content_.rect().height, 2000.f, 1e-3f);
    EXPECT_NEAR(scroll_.verticalNormalizedPosition(), 1.f, 1e-4f);
    scroll_.SetVerticalNormalizedPosition(0.f);
    // The scrollable distance is the content minus the viewport, 2000 - 500 = 1500.
    EXPECT_NEAR(content_.anchoredPosition().y, 1500.f, 1e-2f);
    scroll_.SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(scroll_.verticalNormalizedPosition(), 0.5f, 1e-4f);
}

TEST_F(ScrollTest, RowsOutsideTheViewportAreClippedForPointers) {
    auto& es = UiSystem::Current()->eventSystem();
    // The view spans y 750..1250 on screen; row 5 (y 500..600 below the top) is out of sight.
    const auto hits = es.RaycastAll({500, 1200});
    // Stops the test here if nothing was hit, because front() on an empty list is undefined.
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().gameObject->name(), "Row0");
    // The point is 550 below the view's top, inside Row5's rect but under the view's lower edge at
    // 750, so only clipping can remove the hit.
    EXPECT_EQ(es.RaycastAll({500, 1250 - 550}).size(), 0u);
}

TEST_F(ScrollTest, DragMovesTheContentThenInertiaCoastsUntilStopped) {
    pointer_->Press({500, 900});
    Step();
    for (int i = 1; i <= 5; ++i) {
        pointer_->Move({500, 900.f + 40.f * static_cast<float>(i)});
        // One frame per move lets the drag begin on the first and follow the next four, 4 * 40 =
        // 160.
        Step();
    }
    // The drag starts once past the threshold (at +40), so the content follows the other 160.
    EXPECT_NEAR(content_.anchoredPosition().y, 160.f, 1e-2f);
    pointer_->Release({500, 1100});
    Step();
    // Read after the release frame, so the later growth comes from inertia and not from the
    // pointer.
    const float released = content_.anchoredPosition().y;
    EXPECT_GT(scroll_.velocity().y, 0.f);
    Step(3);
    EXPECT_GT(content_.anchoredPosition().y, released);
    scroll_.StopMovement();
    const float stopped = content_.anchoredPosition().y;
    Step(3);
    EXPECT_EQ(scroll_.velocity(), Vector2::Zero());
    EXPECT_NEAR(content_.anchoredPosition().y, stopped, 1e-3f);
}

TEST_F(ScrollTest, ElasticEdgeSpringsBackAndClampedNeverPasses) {
    content_.SetAnchoredPosition({0, -100}); // pulled down past the top
    // The spring closes in on the edge gradually, hence many frames and the loose tolerance of
    // 0.5.
    Step(120);
    EXPECT_NEAR(content_.anchoredPosition().y, 0.f, 0.5f);
    scroll_.movementType = ScrollRect::MovementType::Clamped;
    // This is 200 past the end at 1500; clamping has to bring it back within a single frame.
    content_.SetAnchoredPosition({0, 1700});
    Step();
    EXPECT_NEAR(content_.anchoredPosition().y, 1500.f, 1e-2f);
}

} // namespace
} // namespace engine::testing
