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
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiScreen.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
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

    RenderSystem* render = nullptr;
    Camera* camera = nullptr;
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

} // namespace
} // namespace engine
