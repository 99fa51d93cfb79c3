/*
 * Checks how post-processing volumes combine into the final values for one camera. The fixture
 * sets up a camera with a layer component and two global volumes, and keeps shared pointers to
 * their settings. Tests change those settings, the camera or the layer, then call Values, which
 * evaluates everything afresh, so no frame has to be drawn.
 */
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorGrading.h"
#include "engine/render/PostProcessLayer.h"
#include "engine/render/PostProcessValues.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Vignette.h"
#include "engine/testing/EngineTest.h"

namespace engine {
namespace {

class PostProcessTest : public testing::EngineTest {
protected:
    PostProcessTest() {
        GameObject* go = GameObject::Create("Camera");
        // The volumes below are created on this same layer number, 3.
        go->SetLayer(3);
        camera = go->AddComponent<Camera>();
        layer = go->AddComponent<PostProcessLayer>();
        vignette = std::make_shared<Vignette>();
        grading = std::make_shared<ColorGrading>();
        // A nonzero start value lets a test tell an applied volume from the neutral 0.
        grading->saturation = 25.f;
        PostProcessVolume::QuickVolume(3, 100.f, {vignette});
        PostProcessVolume::QuickVolume(3, 100.f, {grading});
    }
    PostProcessValues Values() {
        return PostProcessValues::Evaluate(*camera, RenderSystem::Of(engine()).Volumes());
    }

    Camera* camera;
    PostProcessLayer* layer;
    std::shared_ptr<Vignette> vignette;
    std::shared_ptr<ColorGrading> grading;
};

TEST_F(PostProcessTest, NormalAndDeathLooks) {
    PostProcessValues v = Values();
    ASSERT_TRUE(v.active);
    EXPECT_FLOAT_EQ(v.saturation, 25.f);
    EXPECT_FLOAT_EQ(v.vignetteIntensity, 0.f);

    // The settings are shared with the volumes, so changing them changes the look at once.
    vignette->intensity = 0.75f;
    vignette->smoothness = 1.f;
    grading->saturation = -100.f;
    grading->postExposure = -3.f;
    grading->contrast = 15.f;
    v = Values();
    EXPECT_FLOAT_EQ(v.vignetteIntensity, 0.75f);
    EXPECT_FLOAT_EQ(v.vignetteSmoothness, 1.f);
    EXPECT_FLOAT_EQ(v.saturation, -100.f);
    EXPECT_FLOAT_EQ(v.postExposure, -3.f);
    EXPECT_FLOAT_EQ(v.contrast, 15.f);
}

TEST_F(PostProcessTest, SwitchesThatTurnItOff) {
    struct Case {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"layer component disabled", [&] { layer->SetEnabled(false); }},
        {"camera's post-processing off", [&] { camera->renderPostProcessing = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both switches go back on before each case, so each change is tested alone.
        layer->SetEnabled(true);
        camera->renderPostProcessing = true;
        c.change();
        EXPECT_FALSE(Values().active);
    }
    // The last case left the camera's switch off, which would hide the effect of the mask tested
    // next.
    layer->SetEnabled(true);
    camera->renderPostProcessing = true;
    // The mask has only bit 4 set, so the volumes on layer 3 are skipped and saturation stays at
    // 0.
    layer->volumeLayer = 1 << 4; // volumes live on layer 3
    EXPECT_FLOAT_EQ(Values().saturation, 0.f);
    grading->enabled = false;
    // All bits are set, so the mask admits the volumes again and the 0 now comes from the disabled
    // grading.
    layer->volumeLayer = -1;
    EXPECT_FLOAT_EQ(Values().saturation, 0.f);
}

TEST_F(PostProcessTest, PriorityAndWeightBlend) {
    auto strong = std::make_shared<ColorGrading>();
    strong->saturation = -50.f;
    PostProcessVolume* top = PostProcessVolume::QuickVolume(3, 200.f, {strong});
    EXPECT_FLOAT_EQ(Values().saturation, -50.f);
    top->weight = 0.5f;
    // Half of the way from the lower volume's 25 to -50: 25 * 0.5 + -50 * 0.5 = -12.5.
    EXPECT_FLOAT_EQ(Values().saturation, -12.5f);
    top->priority = 0.f; // now under the saturation 25 volume
    // The volume of priority 100 is now applied last at full weight, so it replaces the
    // half-weighted result beneath it.
    EXPECT_FLOAT_EQ(Values().saturation, 25.f);
}

} // namespace
} // namespace engine
