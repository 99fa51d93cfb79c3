#include "engine/assets/Texture2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/AvatarBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorGrading.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/PostProcessLayer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderSystem.h"
#include "engine/testing/EngineTest.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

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

TEST_F(ScreenshotTest, SavesAReadablePng) {
    const auto path = std::filesystem::temp_directory_path() / "kx_render_shot.png";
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
        order.push_back("begin " + c.gameObject().GetName());
        cubeRenderer->SetEnabled(false);
    });
    render->endCameraRendering.Add([&](Camera& c) {
        order.push_back("end " + c.gameObject().GetName());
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

} // namespace
} // namespace engine
