/*
 * Writes JSON assets and scenes into a scratch assets root, loads them through SceneManager and
 * Resources, and checks the objects that come out. Good content must arrive with its fields set
 * and its references resolved. Bad content must still load: the error log names the asset and the
 * offending value, and a fallback takes its place. Files have to be written before the load that
 * reads them.
 */
#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/assets/testing/ScratchAssetsTest.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTypes.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace engine {
namespace {

// Scenes and assets written to a temporary assets root.
class ContentTest : public testing::ScratchAssetsTest {
protected:
    // Scene files name components by type, such as "Camera", so the render types are registered
    // before a test body loads anything. This runs again for each test on the same registry
    // instance.
    ContentTest() : ScratchAssetsTest("render-content") { RegisterRenderTypes(TypeRegistry::Instance()); }
};

TEST_F(ContentTest, SceneWithCameraPrimitiveMaterialAndMeshAsset) {
    // Other files refer to this as "Materials/Red", without the .asset.json ending. The texture
    // entry gives only an offset and no image.
    Write("Materials/Red.asset.json",
          R"({"shader": "Universal Render Pipeline/Lit", "colors": {"_BaseColor": [1, 0, 0, 1]},
              "textures": {"_BaseMap": {"offset": [0.5, 0]}}})");
    Write("Meshes/Tri.asset.json", R"({"vertices": [[0,0,0],[0,1,0],[1,0,0]], "subMeshes": [[0,1,2]]})");
    Write("Scenes/Shot.json", R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera",
         "components": [{"type": "Camera", "fields": {"fieldOfView": 70, "clearFlags": "SolidColor"}}]},
        {"name": "Box", "components": [{"type": "MeshFilter", "fields": {"primitive": "Cube"}},
                                       {"type": "MeshRenderer", "fields": {"materials": ["Materials/Red"]}}]},
        {"name": "Tri", "components": [{"type": "MeshFilter", "fields": {"mesh": "Meshes/Tri"}},
                                       {"type": "MeshRenderer"}]},
        {"name": "Dust", "components": [{"type": "ParticleSystem",
            "fields": {"loop": false, "bursts": [{"time": 0, "count": 5}]}}]}
    ]})");
    // A scene is loaded by its bare name: "Shot" stands for Scenes/Shot.json.
    ASSERT_TRUE(SceneManager::LoadSceneNow("Shot"));
    ASSERT_NE(Camera::main(), nullptr);
    EXPECT_EQ(Camera::main()->fieldOfView, 70.f);
    EXPECT_EQ(Camera::main()->clearFlags, CameraClearFlags::SolidColor);

    auto roots = SceneManager::GetActiveScene().GetRootGameObjects();
    // The roots keep the order of the scene file, which the indices below rely on: 1 is Box, 2 is
    // Tri, 3 is Dust.
    ASSERT_EQ(roots.size(), 4u);
    auto* box = roots[1]->GetComponent<MeshRenderer>();
    ASSERT_NE(box->sharedMaterial(), nullptr);
    EXPECT_EQ(box->sharedMaterial()->color(), Color::Red());
    EXPECT_EQ(box->sharedMaterial()->mainTextureOffset(), Vector2(0.5f, 0.f));
    // The renderer's entry in the scene has no mesh; what it draws comes from the MeshFilter on
    // the same object.
    ASSERT_NE(box->drawnMesh(), nullptr);
    EXPECT_EQ(box->drawnMesh()->name(), "Cube");
    auto tri = roots[2]->GetComponent<MeshFilter>()->sharedMesh();
    ASSERT_NE(tri, nullptr);
    // triangles() is a flat list of vertex indices, so 3 means one triangle.
    EXPECT_EQ(tri->triangles().size(), 3u);
    EXPECT_NEAR(tri->bounds().size().y, 1.f, 1e-5f);
    // The burst is due at time 0 but needs a frame to run before its 5 particles can be counted.
    Step();
    EXPECT_EQ(roots[3]->GetComponent<ParticleSystem>()->particleCount(), 5);
}

TEST_F(ContentTest, BadContentIsNamedAndFallsBack) {
    Write("Materials/Odd.asset.json", R"({"shader": "Nope/Shader"})");
    Write("Scenes/Odd.json", R"({"objects": [
        {"name": "Thing", "components": [{"type": "MeshFilter", "fields": {"primitive": "Teapot"}},
                                         {"type": "MeshRenderer", "fields": {"materials": ["Materials/Odd"]}}]}
    ]})");
    // The scene loads although both its material's shader and its primitive are unknown; each
    // problem is logged and handled by itself.
    ASSERT_TRUE(SceneManager::LoadSceneNow("Odd"));
    EXPECT_TRUE(log().Contains(LogLevel::Error, "Material 'Odd': unknown shader 'Nope/Shader'"));
    auto* thing = SceneManager::GetActiveScene().GetRootGameObjects()[0];
    // The two fallbacks differ: an unknown shader becomes "Standard", while an unknown primitive
    // leaves the filter with no mesh.
    EXPECT_EQ(thing->GetComponent<MeshRenderer>()->sharedMaterial()->shader(), "Standard");
    EXPECT_EQ(thing->GetComponent<MeshFilter>()->sharedMesh(), nullptr);
    EXPECT_TRUE(log().Contains(LogLevel::Error, "MeshFilter on 'Thing': unknown primitive 'Teapot'"));

    // A property its shader does not have is named and left out; the rest of the material stays.
    Write("Materials/Typo.asset.json", R"({"shader": "Universal Render Pipeline/Lit",
        "colors": {"_BaseColor": [1, 0, 0, 1], "_BaseCodor": [0, 1, 0, 1]}, "floats": {"_Smoothnes": 0.5}})");
    auto typo = Resources::Load<Material>("Materials/Typo");
    ASSERT_NE(typo, nullptr);
    // Only the misspelt entries are dropped. The colour map keeps _BaseColor, while the float map
    // ends up empty because its single entry was wrong.
    EXPECT_EQ(typo->colors.count("_BaseCodor"), 0u);
    EXPECT_EQ(typo->colors.at("_BaseColor").r, 1.f);
    EXPECT_TRUE(typo->floats.empty());
    EXPECT_TRUE(log().Contains(LogLevel::Error, "Material 'Typo': '_BaseCodor' is not a property of shader "
                                                "'Universal Render Pipeline/Lit'"));
    EXPECT_TRUE(log().Contains(LogLevel::Error, "Material 'Typo': '_Smoothnes' is not a property"));

    // One vertex makes 0 the only valid index, so 1 and 2 are out of range. The mesh still loads,
    // without triangles.
    Write("Meshes/Broken.asset.json", R"({"vertices": [[0,0,0]], "subMeshes": [[0,1,2]]})");
    auto broken = Resources::Load<Mesh>("Meshes/Broken");
    ASSERT_NE(broken, nullptr);
    EXPECT_TRUE(broken->triangles().empty());
    EXPECT_TRUE(log().Contains(LogLevel::Error, "Mesh 'Broken'"));
}

TEST_F(ContentTest, ControlCharactersInMaterialNamesAreEscapedInTheLog) {
    const struct {
        const char* document;
        const char* message;
    } cases[] = {
        {R"({"shader": "Nope\u001b[31m"})", "Material 'Esc': unknown shader 'Nope\\x1B[31m'"},
        {R"({"shader": "Unlit/Color", "colors": {"_Co\u0000lor": [1, 1, 1, 1]}})",
         "Material 'Esc': '_Co\\x00lor' is not a property of shader 'Unlit/Color'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        Write("Materials/Esc.asset.json", c.document);
        // Cleared for each case, so that the count of 1 and entries()[0] below belong to this load
        // alone.
        log().Clear();
        auto material = Resources::Load<Material>("Materials/Esc");
        ASSERT_NE(material, nullptr);
        // Both cases write to the same path; without unloading, the second load could be handed
        // the material of the first.
        Resources::Unload(material);
        ASSERT_EQ(log().Count(LogLevel::Error), 1u);
        const std::string logged = log().entries()[0].message;
        EXPECT_NE(logged.find(c.message), std::string::npos) << logged;
        // The cast matters where char is signed: a byte of 0x80 or above would otherwise compare
        // as negative and fail.
        for (const char ch : logged)
            EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << "a raw control character reached the log";
    }
}

} // namespace
} // namespace engine
