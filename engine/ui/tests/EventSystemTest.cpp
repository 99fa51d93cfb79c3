/*
 * Tests how pointer input finds its target and which events follow. A table of raycast cases
 * checks which of two overlapping images is on top under different settings, using the event
 * system directly. The remaining tests drive the fixture's pointer with taps or with a press,
 * moves and a release followed by Step, and then look at recorded events, click counters or the
 * log. Boxes at (0, 0) are centred on screen point (500, 1000), where most of the input lands.
 */
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Mask.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectMask2D.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace engine::testing {
namespace {

// Records the pointer events it gets.
class Recorder final : public Behaviour,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler {
public:
    void OnPointerDown(PointerEventData& d) override { Note("down", d); }
    void OnPointerUp(PointerEventData& d) override { Note("up", d); }
    void OnPointerClick(PointerEventData& d) override { Note("click", d); }
    void OnBeginDrag(PointerEventData& d) override { Note("begin", d); }
    void OnDrag(PointerEventData& d) override {
        Note("drag", d);
        deltas.push_back(d.delta);
    }
    void OnEndDrag(PointerEventData& d) override { Note("end", d); }
    // Events are kept in order of arrival under short names, so a test can compare a whole
    // sequence at once. The position is overwritten each time, leaving that of the newest event.
    void Note(const char* what, const PointerEventData& d) {
        events.push_back(what);
        last = d.position;
    }
    std::vector<std::string> events;
    std::vector<Vector2> deltas;
    Vector2 last;
};

// Hits are sorted with the topmost first, so the front one decides; an empty result gives the text
// none.
std::string TopName(EventSystem& es, Vector2 p) {
    const auto hits = es.RaycastAll(p);
    return hits.empty() ? std::string("none") : hits.front().gameObject->name();
}

struct RaycastCase {
    const char* name;
    // A plain function pointer, so the setups have to be lambdas without captures. They change the
    // scene after both images exist and before the raycast.
    void (*setup)(Image& back, Image& front, Transform& panel);
    const char* expectedTop;
};

// Lets GoogleTest print a failing case by name.
void PrintTo(const RaycastCase& c, std::ostream* os) {
    *os << c.name;
}

class RaycastTable : public UiTest, public ::testing::WithParamInterface<RaycastCase> {};

// Two overlapping images inside a panel; the point (500, 1000) is under both.
TEST_P(RaycastTable, TopMostTargetUnderThePointer) {
    Canvas& canvas = MakeCanvas();
    RectTransform& panel = MakeBox(canvas.transform(), "Panel", {0, 0}, {600, 600});
    // Back covers x 400 to 600 and Front, moved by 50, covers 450 to 650, so x 500 lies in both.
    Image& back = MakeImage(panel.transform(), "Back", {0, 0}, {200, 200});
    Image& front = MakeImage(panel.transform(), "Front", {50, 0}, {200, 200});
    GetParam().setup(back, front, panel.transform());
    EXPECT_EQ(TopName(UiSystem::Current()->eventSystem(), {500, 1000}), GetParam().expectedTop);
}

INSTANTIATE_TEST_SUITE_P(
    Order, RaycastTable,
    ::testing::Values(RaycastCase{"LaterSiblingWins", [](Image&, Image&, Transform&) {}, "Front"},
                      RaycastCase{"MovedFirstLoses",
                                  [](Image&, Image& f, Transform&) { f.transform().SetAsFirstSibling(); },
                                  "Back"},
                      RaycastCase{"RaycastTargetOff",
                                  [](Image&, Image& f, Transform&) { f.raycastTarget = false; }, "Back"},
                      RaycastCase{"InactiveSkipped",
                                  [](Image&, Image& f, Transform&) { f.gameObject().SetActive(false); },
                                  "Back"},
                      RaycastCase{"GroupBlocksNothing",
                                  [](Image&, Image& f, Transform&) {
                                      // Front's own group lets the ray pass, so Back, outside that
                                      // group, is found.
                                      f.gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
                                  },
                                  "Back"},
                      RaycastCase{"PanelGroupBlocksBoth",
                                  [](Image&, Image&, Transform& p) {
                                      // A group on the panel reaches both children, and the panel
                                      // has no image of its own to be hit.
                                      p.gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
                                  },
                                  "none"},
                      RaycastCase{"ChildGroupIgnoringParentsStillBlocks",
                                  [](Image&, Image& f, Transform& p) {
                                      p.gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
                                      // Front's group cuts itself off from the panel's setting and
                                      // still blocks by default. Back stays under the panel's
                                      // group, so only Front can be hit.
                                      f.gameObject().AddComponent<CanvasGroup>()->ignoreParentGroups = true;
                                  },
                                  "Front"},
                      RaycastCase{"MaskClipsChildOutsideIt",
                                  [](Image&, Image& f, Transform&) {
                                      // Front becomes a 10-wide mask strip; its child still covers the point
                                      // but is clipped.
                                      auto& rt = *f.GetComponent<RectTransform>();
                                      GameObject* clipped = GameObject::Create("Inner");
                                      clipped->transform().SetParent(&f.transform(), false);
                                      auto* inner = clipped->AddComponent<RectTransform>();
                                      // The 200 by 200 size must be copied before Front is
                                      // narrowed below, or the child would be too small to cover
                                      // the point.
                                      inner->SetSizeDelta(rt.sizeDelta());
                                      clipped->AddComponent<Image>();
                                      // Front is no target itself, so a hit could only come from
                                      // the child.
                                      f.raycastTarget = false;
                                      f.gameObject().AddComponent<RectMask2D>();
                                      rt.SetSizeDelta({10, 200});
                                      // The strip is now centred on x 645 and covers 640 to 650,
                                      // away from the tested point.
                                      rt.SetAnchoredPosition({145, 0});
                                      // Cancels the parent's shift: 645 minus 145 puts the child's
                                      // centre back at 500, under the pointer but outside the
                                      // strip.
                                      inner->SetAnchoredPosition({-145, 0});
                                  },
                                  "Back"},
                      RaycastCase{"MaskKeepsChildInsideIt",
                                  [](Image&, Image& f, Transform&) {
                                      GameObject* child = GameObject::Create("Child");
                                      child->transform().SetParent(&f.transform(), false);
                                      child->AddComponent<RectTransform>()->SetSizeDelta({50, 50});
                                      child->AddComponent<Image>();
                                      f.gameObject().AddComponent<Mask>();
                                      // Front's centre is at x 550, so the child sits at 500 and
                                      // spans 475 to 525, well within the mask. As a child it is
                                      // above Front and wins.
                                      child->transform().SetLocalPosition({-50, 0, 0});
                                  },
                                  "Child"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(UiTest, HigherSortingOrderCanvasIsOnTop) {
    Canvas& low = MakeCanvas("Low");
    Canvas& high = MakeCanvas("High");
    // High is also created later, so this first check alone would not prove that the order counts.
    // Setting it to -1 below turns the result round, and without a Step in between, so the raycast
    // reads the current value.
    high.sortingOrder = 5;
    MakeImage(high.transform(), "OnHigh", {0, 0}, {100, 100});
    MakeImage(low.transform(), "OnLow", {0, 0}, {100, 100});
    EXPECT_EQ(TopName(UiSystem::Current()->eventSystem(), {500, 1000}), "OnHigh");
    high.sortingOrder = -1;
    EXPECT_EQ(TopName(UiSystem::Current()->eventSystem(), {500, 1000}), "OnLow");
}

TEST_F(UiTest, PressReleaseClicksAndDragSendsPixelDeltas) {
    Canvas& canvas = MakeCanvas();
    Image& image = MakeImage(canvas.transform(), "Pad", {0, 0}, {400, 400});
    auto* rec = image.gameObject().AddComponent<Recorder>();
    Tap({500, 1000});
    EXPECT_EQ(rec->events, (std::vector<std::string>{"down", "up", "click"}));

    rec->events.clear();
    pointer_->Press({500, 1000});
    pointer_->Move({503, 1000}); // under the threshold: no drag yet
    pointer_->Move({530, 990});
    pointer_->Move({540, 995});
    pointer_->Release({540, 995});
    Step();
    // The move that crosses the threshold sends both begin and drag. The release is over the same
    // object, so a click still comes after the drag, and end is last.
    EXPECT_EQ(rec->events, (std::vector<std::string>{"down", "begin", "drag", "drag", "up", "click", "end"}));
    ASSERT_EQ(rec->deltas.size(), 2u);
    // The delta is taken from the previous pointer position, not from the press: 530 minus 503 is
    // 27, where the press point would give 30.
    EXPECT_TRUE(Near(rec->deltas[0], {27, -10}));
    EXPECT_TRUE(Near(rec->deltas[1], {10, 5}));
    EXPECT_TRUE(Near(rec->last, {540, 995}));
}

TEST_F(UiTest, ReleasingElsewhereDoesNotClick) {
    Canvas& canvas = MakeCanvas();
    Image& image = MakeImage(canvas.transform(), "Button", {0, 0}, {100, 100});
    auto* button = image.gameObject().AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    pointer_->Press({500, 1000});
    // The button spans x 450 to 550, so the release is far outside it.
    pointer_->Release({900, 100});
    Step();
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiTest, AButtonScaledFlatCatchesNoTouch) {
    Canvas& canvas = MakeCanvas();
    Image& below = MakeImage(canvas.transform(), "Below", {0, 0}, {1000, 2000});
    auto* under = below.gameObject().AddComponent<Button>();
    // Flat is the later sibling and would win any hit. It lies around (800, 1300), away from the
    // tap at (500, 1000).
    Image& image = MakeImage(canvas.transform(), "Flat", {300, 300}, {100, 100});
    auto* flat = image.gameObject().AddComponent<Button>();
    // A zero scale has no inverse, so a screen point cannot be mapped back into the rectangle. The
    // hit test has to treat that as a miss, or the flat button could take touches anywhere.
    image.transform().SetLocalScale({0, 0, 1});
    int flatClicks = 0, underClicks = 0;
    flat->onClick.AddListener([&] { ++flatClicks; });
    under->onClick.AddListener([&] { ++underClicks; });
    Tap({500, 1000});
    EXPECT_EQ(flatClicks, 0);
    EXPECT_EQ(underClicks, 1) << "the touch reaches what lies under it";
}

TEST_F(UiTest, NotInteractableButtonsIgnoreClicksAndGroupsDisableThem) {
    Canvas& canvas = MakeCanvas();
    Image& image = MakeImage(canvas.transform(), "Button", {0, 0}, {100, 100});
    auto* button = image.gameObject().AddComponent<Button>();
    button->SetTargetGraphic(&image);
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Tap({500, 1000});
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(false);
    Tap({500, 1000});
    EXPECT_EQ(clicks, 1);
    // The tint already equals the disabled colour after the tap, with no further waiting.
    EXPECT_EQ(image.transitionTint(), button->colors.disabledColor);
    // The button is enabled again first, so that the group on the canvas is the only thing left
    // that can stop the click.
    button->SetInteractable(true);
    canvas.gameObject().AddComponent<CanvasGroup>()->interactable = false;
    Tap({500, 1000});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, ThrowingListenerIsLoggedAndTheOthersStillRun) {
    Canvas& canvas = MakeCanvas();
    Image& image = MakeImage(canvas.transform(), "Button", {0, 0}, {100, 100});
    auto* button = image.gameObject().AddComponent<Button>();
    int after = 0;
    // The throwing listener is added first, so the second one runs only if the exception is caught
    // for each listener separately.
    button->onClick.AddListener([] { throw std::runtime_error("boom"); });
    button->onClick.AddListener([&] { ++after; });
    Tap({500, 1000});
    Tap({500, 1000});
    // Two taps give two calls, so the failing listener does not break later clicks either.
    EXPECT_EQ(after, 2);
    EXPECT_TRUE(log().Contains(LogLevel::Error, "boom"));
}

// A handler that throws from the pointer interface itself.
class Thrower final : public Behaviour, public IPointerDownHandler {
public:
    // Throws out of the handler itself, a different path from a listener throwing inside onClick.
    void OnPointerDown(PointerEventData&) override { throw std::runtime_error("handler failed"); }
};

TEST_F(UiTest, ThrowingPointerHandlerIsLoggedWithItsName) {
    Canvas& canvas = MakeCanvas();
    Image& image = MakeImage(canvas.transform(), "Pad", {0, 0}, {100, 100});
    image.gameObject().AddComponent<Thrower>();
    // Added after Thrower on the same object: it must still get its own down event, and the up and
    // click that follow.
    auto* rec = image.gameObject().AddComponent<Recorder>();
    Tap({500, 1000});
    EXPECT_TRUE(log().Contains(LogLevel::Error, "OnPointerDown"));
    EXPECT_EQ(rec->events, (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(UiTest, HandlerOnAnAncestorTakesEventsFromChildGraphics) {
    Canvas& canvas = MakeCanvas();
    RectTransform& area = MakeBox(canvas.transform(), "Area", {0, 0}, {300, 300});
    auto* rec = area.gameObject().AddComponent<Recorder>();
    // The area has no graphic and the icon has no handler. The icon is what the ray hits, and the
    // events go up to the nearest ancestor that handles them: down, up and click.
    MakeImage(area.transform(), "Icon", {0, 0}, {50, 50});
    Tap({500, 1000});
    EXPECT_EQ(rec->events.size(), 3u);
}

} // namespace
} // namespace engine::testing
