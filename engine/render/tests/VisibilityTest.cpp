/*
 * Checks that a renderer's visibility flag and its script callbacks follow what the camera shows.
 * The fixture sets up one camera and one cube at z = 10; the tests then move the cube, change its
 * layer or switch the camera, and call Step before they read the result. The probe counts
 * callbacks, so a change of state can be told from a frame without one.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Script.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/Renderer.h"
#include "engine/testing/EngineTest.h"

namespace engine {
namespace {

struct VisibilityProbe : Script {
    int visible = 0;
    int invisible = 0;
    void OnBecameVisible() override { ++visible; }
    void OnBecameInvisible() override { ++invisible; }
};

class VisibilityTest : public testing::EngineTest {
protected:
    VisibilityTest() {
        GameObject* cam = GameObject::Create("Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<Camera>();
        box = PrimitiveMeshes::CreatePrimitive(PrimitiveType::Cube, "Box");
        box->transform().SetPosition({0, 0, 10});
        probe = box->AddComponent<VisibilityProbe>();
        renderer = box->GetComponent<Renderer>();
    }
    Camera* camera;
    GameObject* box;
    VisibilityProbe* probe;
    Renderer* renderer;
};

TEST_F(VisibilityTest, CallbacksFireOnEnteringAndLeavingTheView) {
    Step();
    EXPECT_TRUE(renderer->isVisible());
    EXPECT_EQ(probe->visible, 1);
    Step(3);
    EXPECT_EQ(probe->visible, 1); // only on changes

    struct Case {
        const char* what;
        Vector3 position;
        bool visible;
    } cases[] = {
        {"behind the camera", {0, 0, -10}, false},
        {"far to the side", {100, 0, 10}, false},
        {"beyond the far plane", {0, 0, 2000}, false},
        {"partly inside the left edge", {-0.5f - 10 * 0.577f * 1248.f / 2688.f, 0, 10}, true},
    };
    // The cases share one box and run in order: the first hides it, the next two keep it hidden
    // and the last, at x = -0.5 - 2.68 = -3.18, shows it again. Hence one more visible call and a
    // single invisible one below.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        box->transform().SetPosition(c.position);
        Step();
        EXPECT_EQ(renderer->isVisible(), c.visible);
    }
    EXPECT_EQ(probe->invisible, 1);
    EXPECT_EQ(probe->visible, 2);
}

TEST_F(VisibilityTest, CullingMaskAndDisabledCamerasHide) {
    box->SetLayer(8);
    // Clears bit 8 alone, the bit of the box's layer; -1 below sets all bits again.
    camera->cullingMask = ~(1 << 8);
    Step();
    EXPECT_FALSE(renderer->isVisible());
    camera->cullingMask = -1;
    Step();
    EXPECT_TRUE(renderer->isVisible());
    camera->SetEnabled(false);
    Step();
    EXPECT_FALSE(renderer->isVisible());
}

} // namespace
} // namespace engine
