#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/AvatarBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorGrading.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/PostProcessLayer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ui/UiDrawer.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/WorldText.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <unistd.h>

namespace engine {
namespace {

struct Pixel {
    int r, g, b;
};

// The small scene: grey floor, red cube, green sphere, blue cylinder and a yellow-bodied avatar,
// drawn through the offscreen driver at phone size.
class ScreenshotTest : public testing::EngineTest {
protected:
    static constexpr int kW = 390, kH = 844;

    void SetUp() override {
        RenderOptions o;
        o.headless = true;
        o.width = kW;
        o.height = kH;
        RenderSystem::Create(engine(), o, &render);
        if (!render->OpenWindow(true))
            GTEST_SKIP() << "no offscreen OpenGL context on this machine";

        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 7, -11});
        cam->transform().LookAt(Vector3(0, 0, 0));
        camera = cam->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = {0.1f, 0.1f, 0.1f, 1};

        GameObject* sun = GameObject::Create("Sun");
        sun->transform().SetRotation(Quaternion::Euler(50, -30, 0));
        sun->AddComponent<Light>();

        floor = Colored(PrimitiveType::Plane, "Floor", {0, 0, 0}, {0.5f, 0.5f, 0.5f, 1});
        cube = Colored(PrimitiveType::Cube, "Cube", {-2.5f, 0.5f, 0}, Color::Red());
        sphere = Colored(PrimitiveType::Sphere, "Sphere", {0, 0.6f, 3}, Color::Green());
        cylinder = Colored(PrimitiveType::Cylinder, "Cylinder", {2.5f, 1, 0}, Color::Blue());
        AvatarDesc desc;
        desc.bodyColor = {1, 1, 0, 1};
        desc.hat = true;
        avatar = AvatarBuilder::Build(desc, nullptr, "Racer");
        avatar->transform().SetPosition({0, 0, -3});
        Step();
    }

    GameObject* Colored(PrimitiveType type, const char* name, Vector3 pos, Color c) {
        GameObject* go = PrimitiveMeshes::CreatePrimitive(type, name);
        go->transform().SetPosition(pos);
        go->GetComponent<MeshRenderer>()->material()->SetColor(c);
        return go;
    }

    void Shoot() {
        ASSERT_TRUE(render->RenderFrame());
        ASSERT_TRUE(render->ReadPixels(pixels, w, h));
        ASSERT_EQ(w, kW);
        ASSERT_EQ(h, kH);
    }
    // The pixel where `world` projects (screen y runs up, image rows down).
    Pixel At(Vector3 world) const {
        const Vector3 s = camera->WorldToScreenPoint(world);
        const int x = static_cast<int>(s.x), y = h - 1 - static_cast<int>(s.y);
        EXPECT_TRUE(x >= 0 && x < w && y >= 0 && y < h) << "off screen: " << s.x << ", " << s.y;
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    static std::string Describe(Pixel p) {
        std::ostringstream os;
        os << "(" << p.r << ", " << p.g << ", " << p.b << ")";
        return os.str();
    }
    static bool Dominant(Pixel p, char channel) {
        const int c = channel == 'r' ? p.r : channel == 'g' ? p.g : p.b;
        const int o1 = channel == 'r' ? p.g : p.r, o2 = channel == 'b' ? p.g : p.b;
        return c > 60 && c > o1 + 40 && c > o2 + 40;
    }

    // A second red cube of unit size at `centre`, in front of what a test hides behind it.
    void AddOccluder(Vector3 centre) {
        Colored(PrimitiveType::Cube, "Occluder", centre, Color::Red());
        occluderLo = centre - Vector3(0.5f, 0.5f, 0.5f);
        occluderHi = centre + Vector3(0.5f, 0.5f, 0.5f);
    }
    // Whether the straight line from the camera to `world` passes through the occluder.
    bool BehindCube(Vector3 world) const {
        const Vector3 from = camera->transform().position(), d = world - from;
        const Vector3 lo = occluderLo, hi = occluderHi;
        float t0 = 0.f, t1 = 1.f;
        for (int a = 0; a < 3; ++a) {
            const float o = a == 0 ? from.x : a == 1 ? from.y : from.z;
            const float v = a == 0 ? d.x : a == 1 ? d.y : d.z;
            const float l = a == 0 ? lo.x : a == 1 ? lo.y : lo.z, u = a == 0 ? hi.x : a == 1 ? hi.y : hi.z;
            if (std::abs(v) < 1e-6f) {
                if (o < l || o > u)
                    return false;
                continue;
            }
            const float ta = (l - o) / v, tb = (u - o) / v;
            t0 = std::max(t0, std::min(ta, tb));
            t1 = std::min(t1, std::max(ta, tb));
        }
        return t0 < t1 && t1 < 0.999f;
    }

    // What a grid of sample points shows, in a text's first line box (its layout units, placed by
    // its transform), and in bands above and below it as wide as the box.
    struct Ink {
        int seen = 0, inked = 0;           // points in the box in view, and those showing `ink`
        int covered = 0, coveredRed = 0;   // points in the box behind the cube, those showing the cube
        int coveredInked = 0;              // points behind the cube that still show `ink`
        int outside = 0, outsideInked = 0; // points of the bands, and those showing `ink`
    };
    Ink Sample(const TextBase& text, const std::function<bool(Pixel)>& ink) const {
        const TextLayout::Line& line = text.layout().lines.at(0);
        const float size = line.segments.at(0).size;
        const float bottom = line.baseline - text.font()->Descent(size),
                    top = line.baseline + text.font()->Ascent(size);
        const Matrix4x4& m = text.transform().localToWorldMatrix();
        Ink out;
        constexpr int kCols = 48, kRows = 14;
        for (int i = 0; i < kCols; ++i)
            for (int j = 0; j < kRows; ++j) {
                const float x = line.x + line.width * (static_cast<float>(i) + 0.5f) / kCols;
                const float fy = (static_cast<float>(j) + 0.5f) / kRows;
                const Vector3 in = m.MultiplyPoint3x4({x, bottom + (top - bottom) * fy, 0.f});
                const Pixel p = At(in);
                if (BehindCube(in)) {
                    ++out.covered;
                    out.coveredRed += Dominant(p, 'r') ? 1 : 0;
                    out.coveredInked += ink(p) ? 1 : 0;
                } else {
                    ++out.seen;
                    out.inked += ink(p) ? 1 : 0;
                }
                // The bands: from a third to once the box's height beyond its edges.
                const float band = (top - bottom) * (1.f / 3.f + fy * 2.f / 3.f);
                for (float y : {top + band, bottom - band}) {
                    const Vector3 o = m.MultiplyPoint3x4({x, y, 0.f});
                    if (BehindCube(o))
                        continue;
                    ++out.outside;
                    out.outsideInked += ink(At(o)) ? 1 : 0;
                }
            }
        return out;
    }
    static bool Yellow(Pixel p) { return p.r > 150 && p.g > 150 && p.b < 90; }

    // Turns `t` to face the camera as the game's floating labels do, then rolls it `roll` degrees.
    void FaceCamera(Transform& t, float roll) const {
        const Vector3 away = t.position() - camera->transform().position();
        t.SetRotation(Quaternion::LookRotation(away, Vector3::Up()) * Quaternion::Euler(0, 0, roll));
    }

    RenderSystem* render = nullptr;
    Camera* camera = nullptr;
    Vector3 occluderLo, occluderHi;
    GameObject *floor = nullptr, *cube = nullptr, *sphere = nullptr, *cylinder = nullptr, *avatar = nullptr;
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
};

TEST_F(ScreenshotTest, EachObjectShowsAtItsProjectedPlace) {
    Shoot();
    struct Case {
        const char* what;
        Vector3 point;
        char channel;
    } cases[] = {
        {"red cube", {-2.5f, 0.5f, -0.3f}, 'r'},
        {"green sphere", {0, 0.6f, 2.7f}, 'g'},
        {"blue cylinder", {2.5f, 1.2f, -0.3f}, 'b'},
    };
    for (const Case& c : cases) {
        const Pixel p = At(c.point);
        EXPECT_TRUE(Dominant(p, c.channel)) << c.what << " at " << Describe(p);
    }
    const Pixel body = At({0, 0.75f, -3.3f});
    EXPECT_TRUE(body.r > 80 && body.g > 80 && body.b + 50 < body.r) << "avatar body " << Describe(body);
    const Pixel head = At({0, 1.5f, -3.2f});
    EXPECT_TRUE(head.r > head.b + 20) << "avatar head " << Describe(head);
    const Pixel ground = At({-1.5f, 0, -1.5f});
    EXPECT_TRUE(std::abs(ground.r - ground.g) < 12 && std::abs(ground.g - ground.b) < 12 && ground.r > 40)
        << "floor " << Describe(ground);
    const Pixel sky = At(camera->ViewportToWorldPoint({0.5f, 0.97f, 50}));
    EXPECT_TRUE(sky.r < 40 && sky.g < 40 && sky.b < 40) << "background " << Describe(sky);
}

TEST_F(ScreenshotTest, MeshParticlesTakeTheirParticleColour) {
    // One cube particle over the floor: the white material tinted by the particle's blue.
    GameObject* go = GameObject::Create("Ghost");
    go->transform().SetPosition({0, 1.5f, -1.5f});
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->startSpeed = ps->shapeRadius = 0.f;
    ps->startLifetime = 10.f;
    ps->startColor = {0, 0, 1, 1};
    ps->fadeOut = false;
    auto* psr = go->AddComponent<ParticleSystemRenderer>();
    psr->mesh = PrimitiveMeshes::Shared(PrimitiveType::Cube);
    psr->SetSharedMaterial(std::make_shared<Material>("Unlit/Color"));
    ps->Emit(1);
    Shoot();
    EXPECT_TRUE(Dominant(At({0, 1.5f, -1.5f}), 'b')) << Describe(At({0, 1.5f, -1.5f}));
}

TEST_F(ScreenshotTest, SavesAReadablePng) {
    // Named per process: two runs of the suite at once must not read each other's file.
    const auto path =
        std::filesystem::temp_directory_path() / ("kx_render_shot_" + std::to_string(::getpid()) + ".png");
    std::filesystem::remove(path);
    ASSERT_TRUE(render->SaveScreenshot(path.string()));
    if (const char* keep = std::getenv("KX_KEEP_SHOT"))
        std::filesystem::copy_file(path, keep, std::filesystem::copy_options::overwrite_existing);
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const Texture2D png = Texture2D::FromPng("shot", bytes, path.string());
    EXPECT_EQ(png.width(), kW);
    EXPECT_EQ(png.height(), kH);
    // Textures keep the bottom row first: the cube's projected pixel matches the frame read back.
    Shoot();
    const Vector3 s = camera->WorldToScreenPoint({-2.5f, 0.5f, -0.3f});
    const uint32_t rgba = png.GetPixel32(static_cast<int>(s.x), static_cast<int>(s.y));
    EXPECT_GT(static_cast<int>(rgba >> 24), 60);
    std::filesystem::remove(path);
    EXPECT_FALSE(render->SaveScreenshot("/nonexistent-dir/shot.png"));
    EXPECT_TRUE(log().Contains(LogLevel::Error, "cannot write '/nonexistent-dir/shot.png'"));
}

TEST_F(ScreenshotTest, BeginNotificationCanHideRenderersForOneCamera) {
    // The occlusion reveal's pattern: hide an object while one camera draws, restore it after.
    auto* cubeRenderer = cube->GetComponent<MeshRenderer>();
    std::vector<std::string> order;
    render->beginCameraRendering.Add([&](Camera& c) {
        order.push_back("begin " + c.gameObject().name());
        cubeRenderer->SetEnabled(false);
    });
    render->endCameraRendering.Add([&](Camera& c) {
        order.push_back("end " + c.gameObject().name());
        cubeRenderer->SetEnabled(true);
    });
    Shoot();
    EXPECT_EQ(order, (std::vector<std::string>{"begin Main Camera", "end Main Camera"}));
    EXPECT_FALSE(Dominant(At({-2.5f, 0.5f, -0.3f}), 'r'));
    EXPECT_TRUE(cubeRenderer->enabled());
}

TEST_F(ScreenshotTest, PostProcessingGreysTheFrameAndOutlinesDraw) {
    camera->gameObject().AddComponent<PostProcessLayer>();
    auto grading = std::make_shared<ColorGrading>();
    grading->saturation = -100.f;
    PostProcessVolume::QuickVolume(camera->gameObject().layer(), 100.f, {grading});
    Shoot();
    const Pixel grey = At({-2.5f, 0.5f, -0.3f});
    EXPECT_TRUE(std::abs(grey.r - grey.g) < 6 && std::abs(grey.g - grey.b) < 6) << Describe(grey);

    grading->enabled = false;
    auto* outline = sphere->AddComponent<Outline>();
    outline->color = Color::Magenta();
    outline->width = 6.f;
    Shoot();
    // Just outside the sphere's silhouette on the camera's right.
    const Vector3 centre = camera->WorldToScreenPoint({0, 0.6f, 3});
    const Vector3 edge = camera->WorldToScreenPoint(Vector3(0, 0.6f, 3) + camera->transform().right() * 0.5f);
    const int x = static_cast<int>(edge.x) + 3, y = h - 1 - static_cast<int>(centre.y);
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
    const Pixel p{pixels[i], pixels[i + 1], pixels[i + 2]};
    EXPECT_TRUE(p.r > 150 && p.b > 150 && p.g < 90) << "outline " << Describe(p);
}

TEST_F(ScreenshotTest, UiPanelDrawsItsTextAndImageOverTheScene) {
    UiDrawer::Install(engine());
    UiScreen::SetSize(kW, kH);
    GameObject* canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<RectTransform>();
    canvasGo->AddComponent<Canvas>();
    auto child = [](Transform& parent, const char* name, Vector2 pos, Vector2 size) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetParent(&parent, false);
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    };
    const Color panelColor{0.05f, 0.1f, 0.3f, 1};
    RectTransform* panel = child(canvasGo->transform(), "Panel", {0, 300}, {340, 180});
    panel->gameObject().AddComponent<Image>()->SetColor(panelColor);
    auto texture = std::make_shared<Texture2D>("Orange", 8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            texture->SetPixel32(x, y, 0xFF8000FFu);
    RectTransform* icon = child(panel->transform(), "Icon", {-110, 0}, {80, 80});
    icon->gameObject().AddComponent<Image>()->SetSprite(std::make_shared<Sprite>(texture));
    RectTransform* label = child(panel->transform(), "Label", {50, 0}, {200, 60});
    auto* text = label->gameObject().AddComponent<Text>();
    text->SetText("Riot 42");
    text->SetFontSize(40);
    Step();
    Shoot();
    Shoot(); // a second frame: the UI pass leaves the renderer's state as it found it

    auto pixel = [&](Vector3 ui) {
        const int x = static_cast<int>(ui.x), y = h - 1 - static_cast<int>(ui.y);
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
        return Pixel{pixels[i], pixels[i + 1], pixels[i + 2]};
    };
    const Pixel centre = pixel(icon->position());
    EXPECT_TRUE(std::abs(centre.r - 255) < 8 && std::abs(centre.g - 128) < 8 && centre.b < 8)
        << "image centre " << Describe(centre);
    const Pixel back = pixel(panel->position() + Vector3(0, 80, 0));
    EXPECT_TRUE(std::abs(back.r - 13) < 6 && std::abs(back.g - 26) < 6 && std::abs(back.b - 77) < 6)
        << "panel " << Describe(back);

    // White glyphs on the dark panel: count bright pixels inside the text's rectangle.
    const auto corners = label->GetWorldCorners();
    int bright = 0, total = 0;
    for (int y = static_cast<int>(corners[0].y); y < static_cast<int>(corners[1].y); ++y)
        for (int x = static_cast<int>(corners[0].x); x < static_cast<int>(corners[2].x); ++x, ++total) {
            const Pixel p = pixel({static_cast<float>(x), static_cast<float>(y), 0});
            bright += p.r > 160 && p.g > 160 && p.b > 160 ? 1 : 0;
        }
    EXPECT_GT(bright, total / 30) << bright << " of " << total << " pixels lit";
    EXPECT_LT(bright, total / 2) << "the rectangle is not simply filled";
    // The scene still shows around the panel.
    EXPECT_TRUE(Dominant(At({-2.5f, 0.5f, -0.3f}), 'r'));
}

// A label behind a red cube, turned a quarter round so its line runs up the screen: its glyphs
// lie in its turned box, the cube hides the part it covers, and the label's layer decides which
// cameras draw it.
TEST_F(ScreenshotTest, WorldTextStandsInTheSceneTurnedWithItsTransformAndBehindNearerGeometry) {
    UiDrawer::Install(engine());
    AddOccluder({-1.3f, 0.5f, 0.5f});
    GameObject* go = GameObject::Create("Label");
    go->transform().SetPosition({-1.3f, 1.2f, 2.f});
    FaceCamera(go->transform(), 90.f);
    auto* label = go->AddComponent<WorldText>();
    label->SetText("HHHH");
    label->SetFontSize(0.6f);
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetColor({1, 1, 0, 1});
    Step();
    Shoot();
    if (const char* keep = std::getenv("KX_KEEP_WORLD_TEXT_SHOT"))
        render->SaveScreenshot(keep);
    const Ink ink = Sample(*label, Yellow);
    ASSERT_GT(ink.seen, 100);
    ASSERT_GT(ink.covered, 60) << "the cube covers part of the label";
    EXPECT_GT(ink.inked, ink.seen / 10)
        << ink.inked << " of " << ink.seen << " glyph pixels in the turned box";
    EXPECT_EQ(ink.outsideInked, 0) << "of " << ink.outside << " beside the turned box";
    EXPECT_EQ(ink.coveredInked, 0) << "of " << ink.covered << " behind the cube";
    EXPECT_GT(ink.coveredRed, ink.covered * 9 / 10) << ink.coveredRed << " of " << ink.covered;

    // On a layer the camera culls it is not drawn; a camera seeing that layer draws it again.
    constexpr int kLayer = 9;
    go->SetLayer(kLayer);
    camera->cullingMask &= ~(1 << kLayer);
    Shoot();
    EXPECT_EQ(Sample(*label, Yellow).inked, 0);
    camera->cullingMask |= 1 << kLayer;
    Shoot();
    EXPECT_GT(Sample(*label, Yellow).inked, ink.seen / 10);
}

// A world-space canvas turned a quarter round behind a red cube: its image fills the turned
// rectangle except where the cube stands in front, and its text shows on the image.
TEST_F(ScreenshotTest, WorldCanvasDrawsItsImageAndTextTurnedWithTheCanvasAndBehindTheCube) {
    UiDrawer::Install(engine());
    AddOccluder({-1.3f, 0.5f, 0.5f});
    GameObject* canvasGo = GameObject::Create("WorldCanvas");
    auto* canvasRect = canvasGo->AddComponent<RectTransform>();
    auto* canvas = canvasGo->AddComponent<Canvas>();
    canvas->SetRenderMode(RenderMode::WorldSpace);
    canvasRect->SetSizeDelta({220, 80});
    canvasGo->transform().SetPosition({-1.3f, 1.1f, 2.f});
    canvasGo->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    FaceCamera(canvasGo->transform(), 90.f);
    auto child = [&](const char* name, Vector2 size) {
        GameObject* c = GameObject::Create(name);
        c->transform().SetParent(&canvasGo->transform(), false);
        auto* rt = c->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        return rt;
    };
    child("Image", {220, 80})->gameObject().AddComponent<Image>()->SetColor({1, 1, 0, 1});
    RectTransform* textRect = child("Text", {120, 80});
    textRect->SetAnchoredPosition({-45, 0}); // its lower half behind the cube
    auto* text = textRect->gameObject().AddComponent<Text>();
    text->SetText("HH");
    text->SetFontSize(50);
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetColor(Color::Black());
    Step();
    Canvas::ForceUpdateCanvases();
    Shoot();
    if (const char* keep = std::getenv("KX_KEEP_WORLD_CANVAS_SHOT"))
        render->SaveScreenshot(keep);
    // The text's line box lies on the image: yellow around the glyphs, black on them.
    const Ink image = Sample(*text, Yellow);
    ASSERT_GT(image.covered, 40) << "the cube covers part of the canvas";
    EXPECT_GT(image.inked, image.seen / 3) << "the image in the turned rectangle";
    EXPECT_LT(image.inked, image.seen) << "glyphs on it";
    EXPECT_EQ(image.coveredInked, 0) << "of " << image.covered << " behind the cube";
    EXPECT_GT(image.coveredRed, image.covered * 9 / 10);
    const Ink glyphs = Sample(*text, [](Pixel p) { return p.r < 40 && p.g < 40 && p.b < 40; });
    EXPECT_GT(glyphs.inked, glyphs.seen / 10) << "dark glyph pixels in the box";
    // The band beside the image's long sides, turned, is not the image.
    int bandYellow = 0;
    const Matrix4x4& m = canvasGo->transform().localToWorldMatrix();
    for (int i = 0; i < 20; ++i)
        for (float y : {60.f, -60.f}) {
            const Vector3 p = m.MultiplyPoint3x4({-100.f + 10.f * static_cast<float>(i), y, 0.f});
            bandYellow += !BehindCube(p) && Yellow(At(p)) ? 1 : 0;
        }
    EXPECT_EQ(bandYellow, 0);
}

// Two world-space canvases, the nearer one made first: drawn back to front, the nearer shows
// where they overlap, although neither writes depth.
TEST_F(ScreenshotTest, OverlappingWorldCanvasesDrawBackToFront) {
    UiDrawer::Install(engine());
    cube->SetActive(false);
    auto panel = [&](const char* name, Vector3 at, Color c) {
        GameObject* go = GameObject::Create(name);
        auto* rt = go->AddComponent<RectTransform>();
        go->AddComponent<Canvas>()->SetRenderMode(RenderMode::WorldSpace);
        rt->SetSizeDelta({1.5f, 1.5f});
        go->transform().SetPosition(at);
        FaceCamera(go->transform(), 0.f);
        GameObject* image = GameObject::Create("Image");
        image->transform().SetParent(&go->transform(), false);
        image->AddComponent<RectTransform>()->SetSizeDelta({1.5f, 1.5f});
        image->AddComponent<Image>()->SetColor(c);
    };
    panel("Near", {-2.5f, 1.2f, -1.f}, {0, 1, 1, 1});
    panel("Far", {-2.5f, 1.2f, 1.f}, Color::Magenta());
    Step();
    Canvas::ForceUpdateCanvases();
    Shoot();
    const Pixel p = At({-2.5f, 1.2f, -1.f});
    EXPECT_TRUE(p.g > 180 && p.b > 180 && p.r < 60) << "the nearer panel " << Describe(p);
}

TEST_F(ScreenshotTest, RevealSphereShowsWhatTheRevealCameraDrewBehindAWall) {
    // A magenta wall on its own layer hides the green sphere; a second camera that culls the
    // wall's layer draws into a texture, and a "Reveal" sphere around the hidden one shows it
    // through the wall.
    constexpr int kWallLayer = 9;
    GameObject* wall = Colored(PrimitiveType::Cube, "Wall", {0, 0.8f, 1.2f}, Color::Magenta());
    wall->transform().SetLocalScale({4, 3, 0.2f});
    wall->SetLayer(kWallLayer);
    auto texture = std::make_shared<RenderTexture>(kW, kH, 24, "Reveal");
    ASSERT_TRUE(texture->Create());
    GameObject* revealGo = GameObject::Create("RevealCamera");
    Camera* reveal = revealGo->AddComponent<Camera>();
    reveal->CopyFrom(*camera);
    reveal->targetTexture = texture;
    reveal->depth = camera->depth - 1.f;
    reveal->cullingMask = camera->cullingMask & ~(1 << kWallLayer);
    GameObject* window = Colored(PrimitiveType::Sphere, "Window", {0, 0.6f, 3}, Color::White());
    window->transform().SetLocalScale({1.6f, 1.6f, 1.6f});
    auto* windowRenderer = window->GetComponent<MeshRenderer>();
    windowRenderer->SetSharedMaterials({std::make_shared<Material>("Reveal")});
    MaterialPropertyBlock block;
    block.SetTexture("_RevealTexture", texture);
    windowRenderer->SetPropertyBlock(block);
    Step();
    Shoot();
    if (const char* keep = std::getenv("KX_KEEP_REVEAL_SHOT"))
        render->SaveScreenshot(keep);
    // The sphere behind the wall, seen through the window: its projected point reads green.
    const Pixel through = At({0, 0.6f, 2.7f});
    EXPECT_TRUE(Dominant(through, 'g')) << "through the window " << Describe(through);
    // Beside the window the wall still hides the scene.
    const Pixel beside = At({1.7f, 1.8f, 1.1f});
    EXPECT_TRUE(beside.r > 120 && beside.b > 120 && beside.g < 80) << "wall " << Describe(beside);
    // Without its texture the reveal material draws as a plain surface, behind the wall.
    windowRenderer->SetPropertyBlock(MaterialPropertyBlock{});
    Shoot();
    const Pixel plain = At({0, 0.6f, 2.7f});
    EXPECT_FALSE(Dominant(plain, 'g')) << "no texture " << Describe(plain);
}

// The reveal camera draws world text into its texture as it draws meshes: a label behind the
// wall shows inside the reveal window, and not once its layer is one the reveal camera culls.
TEST_F(ScreenshotTest, TheRevealCameraDrawsWorldTextIntoItsTextureByItsCullingMask) {
    UiDrawer::Install(engine());
    constexpr int kWallLayer = 9, kHiddenLayer = 10;
    GameObject* wall = Colored(PrimitiveType::Cube, "Wall", {0, 0.8f, 1.2f}, Color::Magenta());
    wall->transform().SetLocalScale({4, 3, 0.2f});
    wall->SetLayer(kWallLayer);
    auto texture = std::make_shared<RenderTexture>(kW, kH, 24, "Reveal");
    ASSERT_TRUE(texture->Create());
    Camera* reveal = GameObject::Create("RevealCamera")->AddComponent<Camera>();
    reveal->CopyFrom(*camera);
    reveal->targetTexture = texture;
    reveal->depth = camera->depth - 1.f;
    reveal->cullingMask = camera->cullingMask & ~(1 << kWallLayer) & ~(1 << kHiddenLayer);
    GameObject* window = Colored(PrimitiveType::Sphere, "Window", {0, 0.6f, 3}, Color::White());
    window->transform().SetLocalScale({2.4f, 2.4f, 2.4f});
    auto* windowRenderer = window->GetComponent<MeshRenderer>();
    windowRenderer->SetSharedMaterials({std::make_shared<Material>("Reveal")});
    MaterialPropertyBlock block;
    block.SetTexture("_RevealTexture", texture);
    windowRenderer->SetPropertyBlock(block);
    GameObject* go = GameObject::Create("Label");
    go->transform().SetPosition({0, 0.7f, 2.2f});
    FaceCamera(go->transform(), 0.f);
    auto* label = go->AddComponent<WorldText>();
    label->SetText("HH");
    label->SetFontSize(0.5f);
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetColor({1, 1, 0, 1});
    Step();
    Shoot();
    const Ink shown = Sample(*label, Yellow);
    EXPECT_GT(shown.inked, shown.seen / 20) << shown.inked << " of " << shown.seen << " in the window";
    go->SetLayer(kHiddenLayer);
    Shoot();
    EXPECT_EQ(Sample(*label, Yellow).inked, 0)
        << "behind the wall for the main camera, culled by the reveal one";
}

} // namespace
} // namespace engine
