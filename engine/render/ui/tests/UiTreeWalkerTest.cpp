/*
 * Builds small object trees from the real UI components, collects them through UiTreeWalker and
 * compares the commands with positions worked out by hand or from the font's own measures. The
 * fixture fixes the screen and frame sizes, makes canvases and boxes, and brings layouts up to
 * date before each overlay collection. The tests move from order and placement through alpha,
 * clips and text to the choice of roots, ending with world-space lists collected directly for one
 * camera.
 */
#include "engine/render/ui/UiTreeWalker.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/ui/UiDrawList.h"
#include "engine/render/ui/UiWorldDrawList.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/WorldText.h"

#include <string>
#include <vector>

namespace engine {
namespace {

// A 1000 x 2000 UI screen drawn into a frame half that size, so overlay pixels scale by 0.5.
class UiTreeWalkerTest : public testing::EngineTest {
protected:
    static constexpr int kFrameW = 500, kFrameH = 1000;

    // Set before a test makes its canvases, since the expected positions are worked out from this
    // size.
    UiTreeWalkerTest() { UiScreen::SetSize(1000.f, 2000.f); }

    // The render mode stays at its default, which the overlay tests count on; tests of other modes
    // set it themselves.
    Canvas& MakeCanvas(const std::string& name) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<RectTransform>();
        return *go->AddComponent<Canvas>();
    }
    // A box of `size` centred at `pos` from the parent's centre.
    RectTransform& Box(Transform& parent, const std::string& name, Vector2 pos, Vector2 size) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetParent(&parent, false);
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return *rt;
    }
    Image& Paint(Transform& parent, const std::string& name, Vector2 pos, Vector2 size, Color c) {
        auto* image = Box(parent, name, pos, size).gameObject().AddComponent<Image>();
        image->SetColor(c);
        return *image;
    }
    // The walker reads meshes and layouts as they stand, so pending changes to sizes, texts and
    // colours have to be applied first.
    UiDrawList Collect() {
        Canvas::ForceUpdateCanvases();
        UiDrawList list;
        UiTreeWalker::Collect(list, kFrameW, kFrameH);
        return list;
    }
    // The colours of the meshes, in drawing order.
    static std::vector<Color> MeshColors(const UiDrawList& list) {
        // Text and clip commands are passed over. The first vertex stands for its mesh because the
        // images here are painted in one colour, and it exists because the walker emits no mesh
        // without vertices.
        std::vector<Color> out;
        for (const auto& c : list.commands)
            if (const auto* m = std::get_if<UiDrawList::Mesh>(&c))
                out.push_back(m->vertices.front().color);
        return out;
    }
    // Bounds of the first mesh, frame pixels.
    static Rect MeshBounds(const UiDrawList::Mesh& m) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const auto& v : m.vertices) {
            x0 = std::min(x0, v.position.x);
            y0 = std::min(y0, v.position.y);
            x1 = std::max(x1, v.position.x);
            y1 = std::max(y1, v.position.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
    static void ExpectRect(const Rect& r, const Rect& want, const char* what) {
        // A hundredth of a pixel leaves room for float rounding in the transforms and the
        // projection.
        EXPECT_NEAR(r.x, want.x, 0.01f) << what;
        EXPECT_NEAR(r.y, want.y, 0.01f) << what;
        EXPECT_NEAR(r.width, want.width, 0.01f) << what;
        EXPECT_NEAR(r.height, want.height, 0.01f) << what;
    }
};

TEST_F(UiTreeWalkerTest, DrawsInSiblingOrderSkippingHiddenAndScalesOverlayPixels) {
    Canvas& canvas = MakeCanvas("Canvas");
    Image& panel = Paint(canvas.transform(), "Panel", {0, 0}, {400, 200}, Color::Red());
    // First and Last are set apart by order, not by overlap: commands are compared as a sequence,
    // so nothing has to cover anything else.
    Paint(panel.transform(), "First", {-100, 0}, {50, 50}, Color::Green());
    Paint(panel.transform(), "Inactive", {0, 0}, {50, 50}, Color::White()).gameObject().SetActive(false);
    Paint(panel.transform(), "Disabled", {0, 0}, {50, 50}, Color::White()).SetEnabled(false);
    Image& last = Paint(panel.transform(), "Last", {100, 0}, {50, 50}, Color::Blue());
    // A child of Last, to tell depth-first order from level order: it has to come before OnTop,
    // which sits higher in the tree.
    Paint(last.transform(), "Grandchild", {0, 0}, {10, 10}, Color::Yellow());
    Paint(canvas.transform(), "OnTop", {0, 300}, {20, 20}, Color::Cyan());

    const UiDrawList list = Collect();
    // Neither white image may appear: one object is inactive, the other has its graphic disabled.
    EXPECT_EQ(MeshColors(list), (std::vector<Color>{Color::Red(), Color::Green(), Color::Blue(),
                                                    Color::Yellow(), Color::Cyan()}));
    // The panel spans 400 x 200 UI pixels about the screen centre (500, 1000): half that in the frame,
    // with y turned to run down.
    ExpectRect(MeshBounds(std::get<UiDrawList::Mesh>(list.commands.front())), {150, 450, 200, 100}, "panel");
    // Centred at (500, 1300) and 20 wide, it spans x 490..510 and y 1290..1310 in UI pixels.
    // Halved and flipped, the left edge is 245 and the top is 1000 - 655 = 345.
    ExpectRect(MeshBounds(std::get<UiDrawList::Mesh>(list.commands.back())), {245, 345, 10, 10}, "on top");
}

TEST_F(UiTreeWalkerTest, CanvasGroupsAndTintsScaleWhatIsDrawn) {
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& group = Box(canvas.transform(), "Group", {0, 0}, {300, 300});
    auto* outer = group.gameObject().AddComponent<CanvasGroup>();
    outer->SetAlpha(0.5f);
    RectTransform& inner = Box(group.transform(), "Inner", {0, 0}, {200, 200});
    inner.gameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Image& image = Paint(inner.transform(), "Image", {0, 0}, {100, 100}, {1, 1, 1, 0.8f});
    // The tint halves red alone, so a colour factor can be told apart from the alpha factors of
    // the groups.
    image.SetTransitionTint({0.5f, 1, 1, 1});

    auto colors = MeshColors(Collect());
    ASSERT_EQ(colors.size(), 1u);
    EXPECT_NEAR(colors[0].r, 0.5f, 1e-5f);
    // The image's own 0.8 times both groups' 0.5 gives 0.2.
    EXPECT_NEAR(colors[0].a, 0.8f * 0.25f, 1e-5f);

    // The inner group keeps its 0.5, but the product is 0. With no mask in the tree there are no
    // clip commands either, so the list is fully empty.
    outer->SetAlpha(0.f);
    EXPECT_TRUE(Collect().commands.empty()) << "a transparent group draws nothing";
}

TEST_F(UiTreeWalkerTest, MasksClipTheirChildrenToTheIntersectedRectangle) {
    Canvas& canvas = MakeCanvas("Canvas");
    Image& outer = Paint(canvas.transform(), "Outer", {0, 0}, {400, 400}, Color::Red());
    outer.gameObject().AddComponent<RectMask2D>();
    // Placed 200 to the right so that it sticks out of the outer mask, which makes the
    // intersection differ from both rectangles.
    Image& inner = Paint(outer.transform(), "Inner", {200, 0}, {200, 200}, Color::Green());
    inner.gameObject().AddComponent<Mask>()->showMaskGraphic = false;
    // Spans x 337.5..362.5 in the frame, across the outer mask's edge at 350. The walker still
    // emits its mesh whole; the clip command carries the cut.
    Paint(inner.transform(), "Content", {0, 0}, {50, 50}, Color::Blue());
    // Lies within the outer mask's area but is its sibling, so it has to come after both pops.
    Paint(canvas.transform(), "Outside", {0, 0}, {10, 10}, Color::White());

    const UiDrawList list = Collect();
    std::vector<std::string> kinds;
    std::vector<Rect> clips;
    for (const auto& c : list.commands) {
        if (const auto* push = std::get_if<UiDrawList::PushClip>(&c)) {
            kinds.push_back("push");
            clips.push_back(push->rect);
        } else if (std::holds_alternative<UiDrawList::PopClip>(c)) {
            kinds.push_back("pop");
        } else {
            kinds.push_back("mesh");
        }
    }
    // The hidden mask graphic is not drawn but still clips; the last image is outside both masks.
    EXPECT_EQ(kinds, (std::vector<std::string>{"mesh", "push", "push", "mesh", "pop", "pop", "mesh"}));
    // Stops the test here if a clip is absent, since the lines below index both.
    ASSERT_EQ(clips.size(), 2u);
    // 400 UI pixels about the screen centre become 200 frame pixels about (250, 500).
    ExpectRect(clips[0], {150, 400, 200, 200}, "outer mask");
    // The inner mask spans x 300..400 in the frame; the outer one ends at 350.
    ExpectRect(clips[1], {300, 450, 50, 100}, "inner mask, intersected");
}

TEST_F(UiTreeWalkerTest, TextGlyphsSitWhereTheLayoutMeasuredThem) {
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& rt = Box(canvas.transform(), "Label", {0, 0}, {600, 200});
    auto* text = rt.gameObject().AddComponent<Text>();
    text->SetFontSize(40);
    // Repeated A and V give pairs that fonts commonly kern, and the space checks that an undrawn
    // character still takes up room.
    text->SetText("AVA V");
    text->SetColor(Color::Black());
    text->SetOutlineWidth(0.1f);
    text->SetOutlineColor(Color::White());

    const UiDrawList list = Collect();
    // One line in one style, without a strike, makes a single run.
    ASSERT_EQ(list.commands.size(), 1u);
    const auto& run = std::get<UiDrawList::Text>(list.commands[0]);
    const Font& font = *text->font();
    const TextLayout::Line& line = text->layout().lines.at(0);
    EXPECT_EQ(run.fontPath, font.path());
    EXPECT_NEAR(run.pixelHeight, font.PixelHeightForSize(40) * 0.5f, 1e-3f);
    // The width is a fraction of the font size: 0.1 of 40 is 4 layout units, or 2 frame pixels.
    EXPECT_NEAR(run.outline, 40 * 0.1f * 0.5f, 1e-4f);
    ASSERT_EQ(run.glyphs.size(), 4u) << "the space is advanced over, not drawn";
    // Baseline and left edge in the frame: the rect's local coordinates, halved, about the centre.
    const float left = 250.f + (line.x + line.segments[0].x) * 0.5f;
    EXPECT_NEAR(run.glyphs[0].baseline.x, left, 1e-3f);
    EXPECT_NEAR(run.glyphs[0].baseline.y, 500.f - line.baseline * 0.5f, 1e-3f);
    // Each glyph starts where the text before it ends (kerning included), as the layout measures.
    const char* prefixes[] = {"A", "AV", "AVA "};
    // The prefix includes the space for the last glyph, so that V is measured after four
    // characters and kerned against the space, as the walker does. MeasureWidth covers the prefix
    // alone, hence the kerning with the next character is added apart.
    for (int i = 1; i < 4; ++i) {
        const std::string before = prefixes[i - 1];
        const char32_t next = U"VAV"[i - 1];
        const float kern = font.Advance(next, before.back(), 40, false) - font.Advance(next, 0, 40, false);
        EXPECT_NEAR(run.glyphs[static_cast<size_t>(i)].baseline.x,
                    left + (font.MeasureWidth(before, 40) + kern) * 0.5f, 0.01f)
            << "glyph " << i;
    }
}

TEST_F(UiTreeWalkerTest, RootCanvasesDrawCameraOnesFirstThenOverlaysBySortingOrder) {
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform().SetPosition({0, 0, -10});
    Camera* camera = camGo->AddComponent<Camera>();

    Canvas& top = MakeCanvas("Top");
    // Made before Bottom but ordered above it, so creation order alone would give the wrong
    // sequence.
    top.sortingOrder = 5;
    Paint(top.transform(), "A", {0, 0}, {10, 10}, Color::Red());
    Canvas& bottom = MakeCanvas("Bottom");
    Paint(bottom.transform(), "B", {0, 0}, {10, 10}, Color::Green());
    Canvas& placed = MakeCanvas("Placed");
    placed.SetRenderMode(RenderMode::ScreenSpaceCamera);
    // Without this camera the canvas would be placed and sorted as an overlay.
    placed.SetWorldCamera(camera);
    Paint(placed.transform(), "C", {0, 0}, {10, 10}, Color::Blue());
    // A world-space canvas is left to the 3D pass.
    Canvas& world = MakeCanvas("World");
    world.SetRenderMode(RenderMode::WorldSpace);
    world.SetWorldCamera(camera);
    Paint(world.transform(), "D", {1, 1}, {1, 1}, Color::Magenta());

    // Blue leads because its canvas has a camera, then Green and Red follow by sorting order.
    // Magenta is absent.
    EXPECT_EQ(MeshColors(Collect()), (std::vector<Color>{Color::Blue(), Color::Green(), Color::Red()}));
}

// World-space roots come per camera, in world units: vertices and glyphs go through the root's
// transform (turned and scaled with it), the raster size is what the camera shows, and a layer the
// camera culls leaves the root out.
TEST_F(UiTreeWalkerTest, WorldRootsArePlacedInWorldUnitsForEachCamera) {
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->transform().SetPosition({0, 0, -10});
    Camera* camera = camGo->AddComponent<Camera>();

    Canvas& world = MakeCanvas("World");
    world.SetRenderMode(RenderMode::WorldSpace);
    // A value other than a label's 0, so the canvas's list can be recognised below.
    world.sortingOrder = 3;
    world.transform().SetPosition({1, 2, 0});
    world.transform().SetRotation(Quaternion::Euler(0, 90, 0));
    world.rectTransform().SetSizeDelta({4, 4});
    Paint(world.transform(), "Image", {1, 0}, {1, 1}, Color::Blue());
    GameObject* labelGo = GameObject::Create("Label");
    labelGo->transform().SetPosition({0, 1, 0});
    labelGo->transform().SetRotation(Quaternion::Euler(0, 0, 90));
    auto* label = labelGo->AddComponent<WorldText>();
    label->SetText("AB");
    label->SetFontSize(0.5f);
    Canvas::ForceUpdateCanvases();

    std::vector<UiWorldDrawList> roots;
    UiTreeWalker::CollectWorld(roots, *camera);
    // Labels are collected before canvases, whatever the order the objects were made in.
    ASSERT_EQ(roots.size(), 2u) << "the label, then the canvas";
    const UiWorldDrawList& text = roots[0];
    const UiWorldDrawList& canvas = roots[1];
    EXPECT_EQ(text.pivot, Vector3(0, 1, 0));
    EXPECT_EQ(canvas.sortingOrder, 3);
    ASSERT_EQ(canvas.commands.size(), 1u);
    const auto& mesh = std::get<UiWorldDrawList::Mesh>(canvas.commands[0]);
    // The image's centre, 1 unit along the canvas's x, which the turn points down world -z.
    Vector3 centre;
    // The mean of the vertices is the centre of a quad made of two triangles: the two corners on
    // the shared diagonal count twice, but they lie opposite each other.
    for (const auto& v : mesh.vertices)
        centre = centre + v.position * (1.f / static_cast<float>(mesh.vertices.size()));
    EXPECT_NEAR(centre.x, 1.f, 1e-4f);
    EXPECT_NEAR(centre.y, 2.f, 1e-4f);
    // The canvas stands at (1, 2, 0), and one unit along its turned x leads to (1, 2, -1).
    EXPECT_NEAR(centre.z, -1.f, 1e-4f);

    ASSERT_EQ(text.commands.size(), 1u);
    const auto& run = std::get<UiWorldDrawList::Text>(text.commands[0]);
    const Font& font = *label->font();
    const TextLayout::Line& line = label->layout().lines.at(0);
    // Rolled a quarter turn: the baseline runs up the world, the glyphs' up along -x.
    EXPECT_NEAR(run.right.y, 1.f, 1e-5f);
    EXPECT_NEAR(run.up.x, -1.f, 1e-5f);
    // Taken from the layout, because the walker sizes its runs by the segment and not by the
    // component's setting.
    const float size = line.segments.at(0).size;
    EXPECT_NEAR(run.height, font.PixelHeightForSize(size), 1e-5f);
    ASSERT_EQ(run.glyphs.size(), 2u);
    const float kern = font.Advance(U'B', U'A', size, false) - font.Advance(U'B', 0, size, false);
    // Where B starts along the baseline: the line's start, the width of A, then the kerning
    // between the two.
    const float x1 = line.x + font.MeasureWidth("A", size) + kern;
    // The quarter turn sends layout (x, y) to world (-y, x), and the label's position adds 1 to
    // the world y.
    EXPECT_NEAR(run.glyphs[1].baseline.x, -line.baseline, 1e-4f);
    EXPECT_NEAR(run.glyphs[1].baseline.y, 1.f + x1, 1e-4f);
    // 10 units away at the camera's lens, as many pixels as the camera shows of that height.
    const float shown =
        camera->WorldToScreenPoint({0, 1 + run.height, 0}).y - camera->WorldToScreenPoint({0, 1, 0}).y;
    // The walker measures along the rolled glyphs, this check straight up the world. Both stay in
    // the plane z = 0, 10 units in front of the camera, so the two scales should agree within the
    // 5%.
    EXPECT_NEAR(run.rasterHeight, shown, shown * 0.05f);

    labelGo->SetLayer(9);
    // Every layer but 9, so the label is culled while the canvas, left on its own layer, stays.
    camera->cullingMask = ~(1 << 9);
    // Refills the same vector, so `text`, `canvas` and the references taken from them must not be
    // used after this call.
    UiTreeWalker::CollectWorld(roots, *camera);
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0].sortingOrder, 3);
    // Collect turns away world-space canvases and does not look for labels, so both roots stay out
    // of it.
    EXPECT_TRUE(Collect().commands.empty()) << "nothing of it in the overlay list";
}

} // namespace
} // namespace engine
