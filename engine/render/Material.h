#pragma once

#include "engine/assets/Asset.h"
#include "engine/math/Color.h"
#include "engine/math/Vector4.h"
#include "engine/render/MaterialRenderMode.h"
#include "engine/render/MaterialTexture.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class TypeRegistry;

// Shader name plus named properties (colours, floats, vectors, textures). Shared by renderers;
// Renderer::material() hands out a per-renderer copy so changes stay local.
class Material final : public Asset {
public:
    // A white material drawn with `shader` (unknown names fall back to the standard shader, logged).
    explicit Material(std::string shader = "Standard", std::string name = "Material");
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    // The shader's name.
    const std::string& shader() const { return shader_; }
    // Changes the shader; unknown names log an error and keep the standard one.
    void SetShader(std::string shader);

    // True when the shader declares the property.
    bool HasProperty(std::string_view name) const;
    // True when the shader declares the property with this id.
    bool HasProperty(int id) const;

    // The main colour ("_BaseColor" where the shader has it, else "_Color").
    Color color() const;
    // Sets the main colour.
    void SetColor(Color c);
    // A colour property (white when unset).
    Color GetColor(std::string_view name) const;
    Color GetColor(int id) const;
    // Sets a colour property.
    void SetColor(std::string_view name, Color c);
    void SetColor(int id, Color c);

    // A float property (0 when unset).
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    // Sets a float property.
    void SetFloat(std::string_view name, float v);
    void SetFloat(int id, float v);
    // A vector property (zero when unset).
    Vector4 GetVector(std::string_view name) const;
    // Sets a vector property.
    void SetVector(std::string_view name, Vector4 v);

    // The texture bound to a property (empty when none).
    MaterialTexture GetTexture(std::string_view name) const;
    MaterialTexture GetTexture(int id) const;
    // Binds an image to a property, keeping its offset and scale.
    void SetTexture(std::string_view name, std::shared_ptr<Texture2D> texture);
    void SetTexture(int id, std::shared_ptr<Texture2D> texture);
    // Binds a render target to a property.
    void SetTexture(std::string_view name, std::shared_ptr<RenderTexture> texture);
    void SetTexture(int id, std::shared_ptr<RenderTexture> texture);
    // The uv offset of a texture property.
    Vector2 GetTextureOffset(std::string_view name) const;
    // Sets the uv offset of a texture property ("_MainTex" scrolling).
    void SetTextureOffset(std::string_view name, Vector2 offset);
    // The uv scale of a texture property.
    Vector2 GetTextureScale(std::string_view name) const;
    // Sets the uv scale of a texture property.
    void SetTextureScale(std::string_view name, Vector2 scale);
    // The main texture ("_BaseMap" where the shader has it, else "_MainTex").
    std::shared_ptr<Texture2D> mainTexture() const;
    // Sets the main texture.
    void SetMainTexture(std::shared_ptr<Texture2D> texture);
    // Offset of the main texture.
    Vector2 mainTextureOffset() const;
    // Sets the offset of the main texture.
    void SetMainTextureOffset(Vector2 offset);
    // Scale of the main texture.
    Vector2 mainTextureScale() const;
    // Sets the scale of the main texture.
    void SetMainTextureScale(Vector2 scale);
    // The name of the main colour property for this shader.
    const char* MainColorProperty() const;
    // The name of the main texture property for this shader.
    const char* MainTextureProperty() const;
    // The texture the renderer draws with (main texture slot, else the other base slot).
    MaterialTexture DrawTexture() const;

    // Opaque or alpha-blended.
    MaterialRenderMode renderMode = MaterialRenderMode::Opaque;
    // Draw order override; -1 takes the render mode's (2000 opaque, 3000 transparent).
    int renderQueue = -1;
    // Whether the outline and lighting apply (unlit shaders ignore the light).
    bool IsLit() const;
    // The queue the renderer sorts by.
    int EffectiveRenderQueue() const;
    // True when drawn in the transparent pass.
    bool IsTransparent() const { return EffectiveRenderQueue() >= 2500; }

    // Serialised property tables (content materials list them by name).
    std::map<std::string, Color> colors;
    std::map<std::string, float> floats;
    std::map<std::string, Vector4> vectors;
    std::map<std::string, MaterialTexture> textures;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

private:
    std::string NameOf(int id) const;

    std::string shader_ = "Standard";
};

} // namespace engine
