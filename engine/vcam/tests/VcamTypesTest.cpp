/*
 * Checks that the camera components can be built from a scene document once RegisterVcamTypes has
 * filled a type registry. One test loads a full rig, looks at the fields and runs a step; the
 * other makes sure a bad value is reported with its field name.
 */
#include "engine/vcam/VcamTypes.h"
#include "VcamTestSupport.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/SceneDocument.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/EngineTest.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class VcamTypesTest : public testing::EngineTest {
protected:
    // The registry member is already constructed when this body runs, so it is filled before any
    // test uses it.
    VcamTypesTest() { RegisterVcamTypes(registry); }
    TypeRegistry registry;
};

TEST_F(VcamTypesTest, SceneDocumentBuildsARig) {
    const auto doc = nlohmann::json::parse(R"([
        {"name": "Player", "transform": {"position": [0, 0, 4]}},
        {"name": "Main Camera", "components": [
            {"type": "CameraBrain", "fields": {"defaultBlend": {"style": "Cut", "time": 0}}}]},
        {"name": "Vcam", "components": [
            {"type": "VirtualCamera", "fields": {"priority": 12, "follow": "Player", "lookAt": "Player",
                                                 "lens": {"fieldOfView": 70}}},
            {"type": "Transposer", "fields": {"bindingMode": "WorldSpace", "followOffset": [0, 2, -6],
                                              "xDamping": 0, "yDamping": 0, "zDamping": 0}},
            {"type": "Composer", "fields": {"screenY": 0.6, "horizontalDamping": 0}},
            {"type": "PerlinNoise", "fields": {"amplitudeGain": 0, "seed": 4,
                                               "profile": {"position": [{"amplitude": [1, 1, 1]}]}}}]}
    ])");
    // Roots come back in document order: 0 is the player, 1 the main camera, 2 the virtual camera.
    const auto roots = SceneDocument::Build(doc, SceneManager::GetActiveScene(), "rig.json", registry);
    ASSERT_EQ(roots.size(), 3u);
    auto* cam = roots[2]->GetComponent<VirtualCamera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->priority, 12);
    // The document names the target as a string; loading must resolve it to that object's
    // transform.
    EXPECT_EQ(cam->follow.Get(), &roots[0]->transform());
    EXPECT_EQ(cam->lens.fieldOfView, 70.f);
    EXPECT_EQ(cam->GetStage<PerlinNoise>()->profile.position.size(), 1u);
    EXPECT_EQ(cam->GetStage<PerlinNoise>()->seed, 4u);
    EXPECT_TRUE(roots[1]->GetComponent<CameraBrain>()->defaultBlend.IsCut());
    Step();
    // The player at (0, 0, 4) plus the offset (0, 2, -6). Zero damping, a cut and zero noise gain
    // make the exact comparison possible in a single step.
    EXPECT_EQ(roots[1]->transform().position(), Vector3(0, 2, -2));
}

TEST_F(VcamTypesTest, BadValueNamesTheField) {
    const auto doc = nlohmann::json::parse(R"([
        {"name": "Vcam", "components": [{"type": "Transposer", "fields": {"bindingMode": "Sideways"}}]}])");
    try {
        SceneDocument::Build(doc, SceneManager::GetActiveScene(), "rig.json", registry);
        FAIL() << "expected a load error";
    } catch (const AssetError& e) {
        // The author of a scene file needs the field name to find the mistake, so the message must
        // contain it.
        EXPECT_NE(std::string(e.what()).find("bindingMode"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace engine
