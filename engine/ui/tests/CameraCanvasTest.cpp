/*
 * Tests how a camera-space canvas and the screen conversions fit together. A parameterised test
 * runs the same checks with a perspective and an orthographic camera, and two plain tests cover
 * depth behind the camera and a canvas that has no camera.
 */
#include "UiFixture.h"

#include "engine/ui/BasicUiCamera.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine::testing {
namespace {

class CameraCanvasTest : public UiTest, public ::testing::WithParamInterface<bool> {
protected:
    // The camera is moved and turned on purpose, so code that assumes an origin position or an
    // unrotated view fails the test. Its pixel rect gives the 1000 by 2000 screen used below.
    BasicUiCamera& MakeCamera(bool orthographic) {
        GameObject* go = GameObject::Create("Camera");
        go->transform().SetPosition({3.f, 2.f, -10.f});
        go->transform().SetRotation(Quaternion::Euler(0.f, 20.f, 0.f));
        auto* cam = go->AddComponent<BasicUiCamera>();
        cam->orthographic = orthographic;
        cam->SetPixelRect({0.f, 0.f, 1000.f, 2000.f});
        return *cam;
    }
};

// Both camera kinds: the canvas fills the view, and conversions go both ways.
TEST_P(CameraCanvasTest, CanvasCornersLandOnTheScreenCornersAndPointsRoundTrip) {
    BasicUiCamera& cam = MakeCamera(GetParam());
    Canvas& canvas = MakeCanvas();
    canvas.SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas.SetPlaneDistance(5.f);
    canvas.SetWorldCamera(&cam);
    EXPECT_EQ(canvas.eventCamera(), &cam);
    const auto corners = canvas.rectTransform().GetWorldCorners();
    // Corners run bottom-left, top-left, top-right, bottom-right.
    const Vector2 expected[4] = {{0, 0}, {0, 2000}, {1000, 2000}, {1000, 0}};
    for (int i = 0; i < 4; ++i) {
        const Vector3 s = cam.WorldToScreenPoint(corners[i]);
        EXPECT_NEAR(s.x, expected[i].x, 0.5f) << i;
        EXPECT_NEAR(s.y, expected[i].y, 0.5f) << i;
        // Depth equals the plane distance at each corner, because it is measured along the view
        // axis and not from the eye.
        EXPECT_NEAR(s.z, 5.f, 1e-3f) << i;
    }
    // The box's lower-left pivot lies at pixel (100, 200), so screen point (110, 230) is local
    // (10, 30).
    RectTransform& box = MakeRect(canvas.transform(), "Box", {0, 0}, {0, 0}, {0, 0}, {100, 200}, {50, 50});
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(box, {110, 230}, &cam, local));
    EXPECT_NEAR(local.x, 10.f, 0.05f);
    EXPECT_NEAR(local.y, 30.f, 0.05f);
    const Vector2 back =
        RectTransformUtility::WorldToScreenPoint(&cam, box.transform().TransformPoint({10, 30, 0}));
    EXPECT_NEAR(back.x, 110.f, 0.05f);
    EXPECT_NEAR(back.y, 230.f, 0.05f);
    Vector3 world;
    // The box spans x 100 to 150, yet the centre at 500 is found: the point only has to lie on its
    // plane.
    ASSERT_TRUE(RectTransformUtility::ScreenCenterToWorldPointInRectangle(box, &cam, world));
    EXPECT_NEAR(cam.WorldToScreenPoint(world).x, 500.f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Projections, CameraCanvasTest, ::testing::Values(false, true), [](const auto& p) {
    return p.param ? std::string("Orthographic") : std::string("Perspective");
});

TEST_F(UiTest, WorldToScreenGivesSignedDepthBehindTheCamera) {
    GameObject* go = GameObject::Create("Camera");
    auto* cam = go->AddComponent<BasicUiCamera>();
    cam->SetPixelRect({0, 0, 1000, 2000});
    const Vector3 ahead = cam->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(ahead.x, 500.f, 1e-2f);
    EXPECT_NEAR(ahead.y, 1000.f, 1e-2f);
    EXPECT_NEAR(ahead.z, 10.f, 1e-3f);
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -10}).z, 0.f);
    // The z passed in is the distance ahead of the camera.
    const Vector3 w = cam->ScreenToWorldPoint({500, 1000, 7});
    EXPECT_NEAR(w.z, 7.f, 1e-3f);
}

TEST_F(UiTest, CameraCanvasWithoutCameraBehavesAsAnOverlay) {
    Canvas& canvas = MakeCanvas();
    canvas.SetRenderMode(RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(canvas.eventCamera(), nullptr);
    // Corner 2 is the top right, so world units match pixels here.
    EXPECT_NEAR(canvas.rectTransform().GetWorldCorners()[2].x, 1000.f, 1e-3f);
}

} // namespace
} // namespace engine::testing
