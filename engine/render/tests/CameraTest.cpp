/*
 * Checks how a camera maps points between world, screen and viewport space, which camera counts as
 * the main one, and what CopyFrom carries over. Most tests get a posed, tagged camera from
 * MakeCamera and compare vectors through ExpectNear. Expected numbers are worked out by hand from
 * the 1248 x 2688 virtual screen, so changing that size breaks the literals in several tests at
 * once.
 */
#include "engine/render/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/testing/EngineTest.h"

#include <cmath>

namespace engine {
namespace {

// World-space tolerance. Checks in pixels pass 0.5 instead, because those coordinates run into the
// thousands.
constexpr float kEps = 1e-2f;

class CameraTest : public testing::EngineTest {
protected:
    // The tag is what lets Camera::main() find this camera. Tests use the returned pointer without
    // deleting it.
    Camera* MakeCamera(Vector3 pos, Quaternion rot, float fov = 60.f) {
        GameObject* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->transform().SetPositionAndRotation(pos, rot);
        auto* cam = go->AddComponent<Camera>();
        cam->fieldOfView = fov;
        return cam;
    }
};

void ExpectNear(Vector3 a, Vector3 b, float eps = kEps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(CameraTest, HeadlessScreenIsTheVirtualPortraitSize) {
    EXPECT_EQ(Screen::width(), 1248);
    EXPECT_EQ(Screen::height(), 2688);
    Camera* cam = MakeCamera({}, Quaternion::Identity());
    EXPECT_EQ(cam->pixelWidth(), 1248);
    EXPECT_EQ(cam->pixelHeight(), 2688);
    // The camera already exists when the size changes, so its pixel size must follow the screen
    // and not be fixed at creation.
    RenderSystem::Of(engine()).SetVirtualScreenSize(390, 844);
    EXPECT_EQ(cam->pixelWidth(), 390);
    EXPECT_NEAR(cam->aspect(), 390.f / 844.f, 1e-5f);
}

TEST_F(CameraTest, WorldToScreenMatchesKnownProjections) {
    Camera* cam = MakeCamera({}, Quaternion::Identity(), 60.f);
    // The field of view is the full vertical angle, so half of 60 degrees gives t = tan(30) =
    // 0.577, the half height of the view at depth 1. At depth 10 the top edge lies at y = 5.77,
    // and the right edge at x = 5.77 * 0.464 = 2.68.
    const float w = 1248.f, h = 2688.f, t = std::tan(30.f * Mathf::Deg2Rad), aspect = w / h;
    struct Case {
        const char* what;
        Vector3 world;
        Vector3 screen;
    } cases[] = {
        {"straight ahead is the centre", {0, 0, 10}, {w / 2, h / 2, 10}},
        {"top edge of the view", {0, 10 * t, 10}, {w / 2, h, 10}},
        {"right edge of the view", {10 * t * aspect, 0, 10}, {w, h / 2, 10}},
        {"left half below", {-5 * t * aspect, -5 * t, 10}, {w / 4, h / 4, 10}},
        {"behind has negative depth", {0, 0, -4}, {w / 2, h / 2, -4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, 0.5f);
        // Only points in front of the camera are mapped back to the world; the one behind is
        // projected one way.
        if (c.screen.z > 0)
            ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world);
    }
}

TEST_F(CameraTest, ViewportConversionsFollowTheCameraPose) {
    // Looking down 45 degrees from (0, 10, -10): the world origin is the view centre at depth 10*sqrt2.
    Camera* cam = MakeCamera({0, 10, -10}, Quaternion::Euler(45, 0, 0));
    // Screen and viewport z is depth in world units: the distance from (0, 10, -10) to the origin
    // is sqrt(200) = 14.14.
    const float dist = 10.f * std::sqrt(2.f);
    ExpectNear(cam->WorldToViewportPoint(Vector3::Zero()), {0.5f, 0.5f, dist});
    ExpectNear(cam->ViewportToWorldPoint({0.5f, 0.5f, dist}), Vector3::Zero());
    const Ray ray = cam->ViewportPointToRay({0.5f, 0.5f, 0});
    ExpectNear(ray.direction, Vector3(0, -1, 1).Normalized(), 1e-3f);
    // (624, 1344) is half of 1248 x 2688, the same centre as viewport (0.5, 0.5), so both rays
    // must agree.
    const Ray fromScreen = cam->ScreenPointToRay(Vector3(624, 1344, 0));
    ExpectNear(fromScreen.direction, ray.direction, 1e-3f);
    // A point to the camera's right lands right of centre.
    EXPECT_GT(cam->WorldToViewportPoint({3, 0, 0}).x, 0.5f);
}

TEST_F(CameraTest, ViewportRectAndTargetTextureSetThePixelRect) {
    Camera* cam = MakeCamera({}, Quaternion::Identity());
    // Fractions of the screen as x, y, width, height: x starts at 0.5 * 1248 = 624 and the height
    // is 0.5 * 2688 = 1344. The centre is then 624 + 312 = 936 across and 672 up.
    cam->rect = {0.5f, 0.f, 0.5f, 0.5f};
    const Rect r = cam->pixelRect();
    EXPECT_FLOAT_EQ(r.x, 624.f);
    EXPECT_FLOAT_EQ(r.width, 624.f);
    EXPECT_FLOAT_EQ(r.height, 1344.f);
    // The centre of that viewport is where straight ahead projects.
    ExpectNear(cam->WorldToScreenPoint({0, 0, 5}), {936.f, 672.f, 5.f}, 0.5f);
    // Viewport coordinates are relative to the camera's own rect, so the centre stays at 0.5
    // although the screen point moved.
    ExpectNear(cam->WorldToViewportPoint({0, 0, 5}), {0.5f, 0.5f, 5.f});

    // Back to the full rect first, so that the pixel size below is the whole texture and not a
    // part of it.
    cam->rect = {0, 0, 1, 1};
    cam->targetTexture = std::make_shared<RenderTexture>(256, 128);
    EXPECT_EQ(cam->pixelWidth(), 256);
    EXPECT_EQ(cam->pixelHeight(), 128);
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
    GameObject* other = GameObject::Create("Other");
    other->AddComponent<Camera>();
    // An enabled camera without the tag does not count as main.
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* cam = MakeCamera({}, Quaternion::Identity());
    EXPECT_EQ(Camera::main(), cam);
    // Disabling the component and deactivating its object are separate switches; either one takes
    // the camera out, and undoing it brings the same camera back.
    cam->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    cam->SetEnabled(true);
    cam->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    cam->gameObject().SetActive(true);
    EXPECT_EQ(Camera::main(), cam);
}

TEST_F(CameraTest, CopyFromTakesSettingsPoseAndLayer) {
    Camera* src = MakeCamera({1, 2, 3}, Quaternion::Euler(10, 20, 0), 75.f);
    src->gameObject().SetLayer(5);
    src->cullingMask = 0x0f;
    src->depth = 3;
    src->backgroundColor = Color::Red();
    GameObject* go = GameObject::Create("Copy");
    auto* dst = go->AddComponent<Camera>();
    // CopyFrom also writes to the object that holds the camera: its layer and position change
    // along with the camera's fields.
    dst->CopyFrom(*src);
    EXPECT_EQ(dst->fieldOfView, 75.f);
    EXPECT_EQ(dst->cullingMask, 0x0f);
    EXPECT_EQ(dst->depth, 3.f);
    EXPECT_EQ(dst->backgroundColor, Color::Red());
    EXPECT_EQ(go->layer(), 5);
    ExpectNear(go->transform().position(), {1, 2, 3}, 1e-4f);
}

} // namespace
} // namespace engine
