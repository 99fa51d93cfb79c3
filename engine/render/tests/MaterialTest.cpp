/*
 * Checks how a material's properties follow its shader and how renderers share, copy and override
 * materials. A renderer can point at a shared material, take a private copy through material() or
 * materials(), or lay a property block over one slot. The tests change one of these and then
 * confirm that the others kept their values.
 */
#include "engine/render/Material.h"
#include "engine/core/GameObject.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/testing/EngineTest.h"

namespace engine {
namespace {

using MaterialTest = testing::EngineTest;

TEST_F(MaterialTest, HasPropertyAndMainColourFollowTheShader) {
    // The flags say which properties each shader has: _BaseColor, _Color and _RevealTexture. The
    // Lit shader has both colours, so it shows which one is treated as the main colour.
    struct Case {
        const char* shader;
        bool baseColor;
        bool color;
        bool reveal;
    } cases[] = {
        {"Standard", false, true, false},
        {"Universal Render Pipeline/Lit", true, true, false},
        {"Universal Render Pipeline/Unlit", true, false, false},
        {"Reveal", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shader);
        Material m(c.shader);
        EXPECT_EQ(m.HasProperty("_BaseColor"), c.baseColor);
        // This lookup goes by numeric id and its neighbours by name; both forms must give
        // consistent answers.
        EXPECT_EQ(m.HasProperty(Shader::PropertyToID("_Color")), c.color);
        EXPECT_EQ(m.HasProperty("_RevealTexture"), c.reveal);
        m.SetColor(Color::Red());
        // SetColor without a name writes the main colour: _BaseColor where the shader has it,
        // otherwise _Color.
        EXPECT_EQ(m.GetColor(c.baseColor ? "_BaseColor" : "_Color"), Color::Red());
        EXPECT_EQ(m.color(), Color::Red());
    }
}

TEST_F(MaterialTest, UnknownShaderFallsBackWithAnError) {
    Material m("Custom/Missing", "Glass");
    EXPECT_EQ(m.shader(), "Standard");
    EXPECT_TRUE(log().Contains(LogLevel::Error, "Material 'Glass': unknown shader 'Custom/Missing'"));
}

TEST_F(MaterialTest, RendererMaterialIsAPrivateCopyOfTheSharedOne) {
    auto shared = std::make_shared<Material>("Standard", "Wall");
    shared->SetColor(Color::Blue());
    auto* a = GameObject::Create("A")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    // The first call copies the shared material and puts the copy into this renderer's slot. From
    // then on a->sharedMaterial() returns the copy too, which is why it reads green below while b
    // still sees blue.
    auto own = a->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(own, a->material()); // made once
    EXPECT_EQ(own->name(), "Wall (Instance)");
    own->SetColor(Color::Green());
    EXPECT_EQ(shared->color(), Color::Blue());
    EXPECT_EQ(b->sharedMaterial()->color(), Color::Blue());
    EXPECT_EQ(a->sharedMaterial()->color(), Color::Green());

    // The three-slot case: every slot gets its own copy, empty slots stay empty.
    b->SetSharedMaterials({shared, nullptr, shared});
    auto mats = b->materials();
    ASSERT_EQ(mats.size(), 3u);
    EXPECT_NE(mats[0], shared);
    EXPECT_EQ(mats[1], nullptr);
    // Slots 0 and 2 held the same material, yet each gets its own copy, so a change to one slot
    // does not show in the other.
    EXPECT_NE(mats[0], mats[2]);
}

TEST_F(MaterialTest, PropertyBlocksOverrideWithoutTouchingTheMaterial) {
    auto shared = std::make_shared<Material>("Universal Render Pipeline/Lit");
    auto* r = GameObject::Create("R")->AddComponent<MeshRenderer>();
    // The same material fills both slots, so an override that leaked out of slot 1 would show in
    // slot 0.
    r->SetSharedMaterials({shared, shared});
    const int baseColor = Shader::PropertyToID("_BaseColor");
    const int reveal = Shader::PropertyToID("_RevealTexture");

    MaterialPropertyBlock block;
    // Reading a slot that has no block yields an empty one, not an error.
    r->GetPropertyBlock(block, 1);
    EXPECT_TRUE(block.isEmpty());
    block.SetColor(baseColor, Color::Red());
    auto rt = std::make_shared<RenderTexture>(64, 64);
    // The Lit shader has no _RevealTexture, as the first test shows, but a block stores the value
    // anyway: blocks are not checked against the shader.
    block.SetTexture(reveal, rt);
    r->SetPropertyBlock(block, 1);

    MaterialPropertyBlock read;
    r->GetPropertyBlock(read, 1);
    EXPECT_EQ(read.GetColor(baseColor), Color::Red());
    EXPECT_EQ(read.GetTexture(reveal).renderTexture, rt);
    // Resolve takes the block's value if there is one and the material's otherwise: red for slot
    // 1, and the material's own white for slot 0.
    EXPECT_EQ(r->EffectiveBlock(1).Resolve(*shared, baseColor), Color::Red());
    EXPECT_EQ(r->EffectiveBlock(0).Resolve(*shared, baseColor), Color::White());
    EXPECT_EQ(shared->color(), Color::White());
}

TEST_F(MaterialTest, TextureOffsetScrollsTheNamedTexture) {
    Material m("Standard");
    m.SetTextureOffset("_MainTex", {0.25f, 0.5f});
    // For this shader _MainTex is the main texture, so an offset set by name is read back here.
    // The scale is stored apart from it and stays at 1.
    EXPECT_EQ(m.mainTextureOffset(), Vector2(0.25f, 0.5f));
    EXPECT_EQ(m.GetTextureScale("_MainTex"), Vector2(1.f, 1.f));
    EXPECT_FALSE(m.IsTransparent());
    // The render mode alone turns this material transparent; its shader and colour are unchanged.
    m.renderMode = MaterialRenderMode::Transparent;
    EXPECT_TRUE(m.IsTransparent());
}

} // namespace
} // namespace engine
