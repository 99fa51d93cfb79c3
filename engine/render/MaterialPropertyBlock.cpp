/*
 * Holds override values keyed by property id, with one map per value type. Setters that take a
 * name convert it with Shader::PropertyToID and forward to the id version, so both reach the same
 * entry. Getters search without inserting, so reading never makes an empty block count as
 * overridden.
 */
#include "engine/render/MaterialPropertyBlock.h"

#include "engine/render/Material.h"
#include "engine/render/Shader.h"

namespace engine {

void MaterialPropertyBlock::SetColor(std::string_view name, Color c) {
    SetColor(Shader::PropertyToID(name), c);
}
void MaterialPropertyBlock::SetColor(int id, Color c) {
    colors_[id] = c;
}
Color MaterialPropertyBlock::GetColor(int id, Color fallback) const {
    auto it = colors_.find(id);
    return it == colors_.end() ? fallback : it->second;
}
void MaterialPropertyBlock::SetFloat(std::string_view name, float v) {
    SetFloat(Shader::PropertyToID(name), v);
}
void MaterialPropertyBlock::SetFloat(int id, float v) {
    floats_[id] = v;
}
float MaterialPropertyBlock::GetFloat(int id, float fallback) const {
    auto it = floats_.find(id);
    return it == floats_.end() ? fallback : it->second;
}
void MaterialPropertyBlock::SetVector(int id, Vector4 v) {
    vectors_[id] = v;
}
Vector4 MaterialPropertyBlock::GetVector(int id, Vector4 fallback) const {
    auto it = vectors_.find(id);
    return it == vectors_.end() ? fallback : it->second;
}
void MaterialPropertyBlock::SetTexture(std::string_view name, std::shared_ptr<Texture2D> t) {
    SetTexture(Shader::PropertyToID(name), std::move(t));
}
// An entry holds an image or a render target, so setting one releases the other. Passing null
// still leaves an entry, and isEmpty() then returns false although GetTexture gives an empty
// texture.
void MaterialPropertyBlock::SetTexture(int id, std::shared_ptr<Texture2D> t) {
    MaterialTexture& slot = textures_[id];
    slot.texture = std::move(t);
    slot.renderTexture.reset();
}
void MaterialPropertyBlock::SetTexture(std::string_view name, std::shared_ptr<RenderTexture> t) {
    SetTexture(Shader::PropertyToID(name), std::move(t));
}
void MaterialPropertyBlock::SetTexture(int id, std::shared_ptr<RenderTexture> t) {
    MaterialTexture& slot = textures_[id];
    slot.renderTexture = std::move(t);
    slot.texture.reset();
}
MaterialTexture MaterialPropertyBlock::GetTexture(int id) const {
    auto it = textures_.find(id);
    return it == textures_.end() ? MaterialTexture{} : it->second;
}
void MaterialPropertyBlock::Clear() {
    colors_.clear();
    floats_.clear();
    vectors_.clear();
    textures_.clear();
}
// The material's value serves as the fallback: an override wins, then the material's own colour,
// then the white that Material::GetColor returns for an unset property.
Color MaterialPropertyBlock::Resolve(const Material& material, int id) const {
    return GetColor(id, material.GetColor(id));
}

} // namespace engine
