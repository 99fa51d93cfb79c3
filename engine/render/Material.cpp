/*
 * Keeps a shader name and name-keyed property tables, and answers what drawing needs from them:
 * main colour, texture, queue and whether lighting applies. Reads give a default for a missing
 * entry and do not add one. Getters and setters that take an id turn it into a name with NameOf
 * and then follow the by-name path. Setters called from code store whatever name they are given,
 * while tables read from a document are filtered by the shader's property list, so the shader has
 * to be set first.
 */
#include "engine/render/Material.h"

#include "engine/assets/AssetPaths.h"
#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "engine/render/Shader.h"

#include <algorithm>

namespace engine {

namespace {

// Returns a pointer into the map, or null when the name is absent; it is valid only while that
// entry exists. Using find rather than operator[] keeps reads from inserting. The name is copied
// because a map with the default string ordering cannot be searched by string_view.
template <class Map> const typename Map::mapped_type* FindNamed(const Map& map, std::string_view name) {
    auto it = map.find(std::string(name));
    return it == map.end() ? nullptr : &it->second;
}

// The named properties of a document that its shader has; each other name is reported and left
// out, so a misspelt name cannot pass for a property the renderer never reads.
template <class V>
std::map<std::string, V> KnownProperties(const Material& m, std::map<std::string, V> properties) {
    const std::vector<std::string>& known = Shader::PropertiesOf(m.shader());
    for (auto it = properties.begin(); it != properties.end();) {
        if (std::find(known.begin(), known.end(), it->first) != known.end()) {
            ++it;
            continue;
        }
        Log::Error(AssetPaths::Printable("Material '" + m.name() + "': '" + it->first +
                                         "' is not a property of shader '" + m.shader() + "'; left out"));
        // erase returns the iterator after the removed entry, so this branch must not advance it
        // again.
        it = properties.erase(it);
    }
    return properties;
}

// Builds the getter and setter through which Register exposes one table. The getter returns a
// copy; the setter replaces the whole table with the filtered one. The captured member pointer
// lets one template serve each value type.
template <class V> auto DocumentProperties(std::map<std::string, V> Material::*member) {
    return std::pair{
        [member](const Material& m) { return m.*member; },
        [member](Material& m, std::map<std::string, V> v) { m.*member = KnownProperties(m, std::move(v)); }};
}

} // namespace

// The Asset base is built first, so name() is already usable if SetShader has to log an unknown
// shader.
Material::Material(std::string shader, std::string name) : Asset(std::move(name)) {
    SetShader(std::move(shader));
}

// The property tables are not touched, so values stored under the former shader remain and count
// again if it is restored.
void Material::SetShader(std::string shader) {
    if (!Shader::IsKnown(shader)) {
        Log::Error(AssetPaths::Printable("Material '" + name() + "': unknown shader '" + shader +
                                         "', drawing it with " + Shader::kDefault));
        shader = Shader::kDefault;
    }
    shader_ = std::move(shader);
}

bool Material::HasProperty(std::string_view name) const {
    const auto& props = Shader::PropertiesOf(shader_);
    return std::find(props.begin(), props.end(), name) != props.end();
}

// The tables and the shader list hold names, not ids, so each declared name is converted and
// compared.
bool Material::HasProperty(int id) const {
    for (const auto& p : Shader::PropertiesOf(shader_))
        if (Shader::PropertyToID(p) == id)
            return true;
    return false;
}

// Finds the name behind an id by converting candidate names and comparing. The shader's declared
// names come first, then names stored in the tables searched below, so an entry set under a name
// the shader lacks can still be reached. If nothing matches, id 42 gives "#42", and repeated calls
// with that id reach the same entry.
std::string Material::NameOf(int id) const {
    for (const auto& p : Shader::PropertiesOf(shader_))
        if (Shader::PropertyToID(p) == id)
            return p;
    for (const auto& [k, v] : colors)
        if (Shader::PropertyToID(k) == id)
            return k;
    for (const auto& [k, v] : floats)
        if (Shader::PropertyToID(k) == id)
            return k;
    for (const auto& [k, v] : textures)
        if (Shader::PropertyToID(k) == id)
            return k;
    // A property only known by id: kept under a synthetic name so it still round-trips in memory.
    return "#" + std::to_string(id);
}

// Depends on the current shader, so after SetShader the main colour calls may address a different
// entry.
const char* Material::MainColorProperty() const {
    return HasProperty("_BaseColor") ? "_BaseColor" : "_Color";
}
const char* Material::MainTextureProperty() const {
    return HasProperty("_BaseMap") ? "_BaseMap" : "_MainTex";
}

Color Material::color() const {
    return GetColor(MainColorProperty());
}
void Material::SetColor(Color c) {
    SetColor(MainColorProperty(), c);
}

Color Material::GetColor(std::string_view name) const {
    const Color* c = FindNamed(colors, name);
    return c ? *c : Color::White();
}
Color Material::GetColor(int id) const {
    return GetColor(NameOf(id));
}
void Material::SetColor(std::string_view name, Color c) {
    colors[std::string(name)] = c;
}
void Material::SetColor(int id, Color c) {
    SetColor(NameOf(id), c);
}

float Material::GetFloat(std::string_view name) const {
    const float* f = FindNamed(floats, name);
    return f ? *f : 0.f;
}
float Material::GetFloat(int id) const {
    return GetFloat(NameOf(id));
}
void Material::SetFloat(std::string_view name, float v) {
    floats[std::string(name)] = v;
}
void Material::SetFloat(int id, float v) {
    SetFloat(NameOf(id), v);
}

Vector4 Material::GetVector(std::string_view name) const {
    const Vector4* v = FindNamed(vectors, name);
    return v ? *v : Vector4();
}
void Material::SetVector(std::string_view name, Vector4 v) {
    vectors[std::string(name)] = v;
}

MaterialTexture Material::GetTexture(std::string_view name) const {
    const MaterialTexture* t = FindNamed(textures, name);
    return t ? *t : MaterialTexture{};
}
MaterialTexture Material::GetTexture(int id) const {
    return GetTexture(NameOf(id));
}

// A slot holds one source at a time, so binding an image releases the render target. A missing
// slot is created with offset 0 and scale 1. Passing null leaves the slot empty() but keeps its
// offset and scale.
void Material::SetTexture(std::string_view name, std::shared_ptr<Texture2D> texture) {
    MaterialTexture& slot = textures[std::string(name)];
    slot.texture = std::move(texture);
    slot.renderTexture.reset();
}
void Material::SetTexture(int id, std::shared_ptr<Texture2D> texture) {
    SetTexture(NameOf(id), std::move(texture));
}
// Mirrors the image overload: the image is released, while offset and scale stay.
void Material::SetTexture(std::string_view name, std::shared_ptr<RenderTexture> texture) {
    MaterialTexture& slot = textures[std::string(name)];
    slot.renderTexture = std::move(texture);
    slot.texture.reset();
}
void Material::SetTexture(int id, std::shared_ptr<RenderTexture> texture) {
    SetTexture(NameOf(id), std::move(texture));
}

Vector2 Material::GetTextureOffset(std::string_view name) const {
    return GetTexture(name).offset;
}
// Creates the slot when it is absent, so an offset can be set before a texture is bound.
void Material::SetTextureOffset(std::string_view name, Vector2 offset) {
    textures[std::string(name)].offset = offset;
}
Vector2 Material::GetTextureScale(std::string_view name) const {
    return GetTexture(name).scale;
}
void Material::SetTextureScale(std::string_view name, Vector2 scale) {
    textures[std::string(name)].scale = scale;
}

// Null also when the main slot holds a render target, since only the image is returned.
std::shared_ptr<Texture2D> Material::mainTexture() const {
    return GetTexture(MainTextureProperty()).texture;
}
void Material::SetMainTexture(std::shared_ptr<Texture2D> texture) {
    SetTexture(MainTextureProperty(), std::move(texture));
}
Vector2 Material::mainTextureOffset() const {
    return GetTextureOffset(MainTextureProperty());
}
void Material::SetMainTextureOffset(Vector2 offset) {
    SetTextureOffset(MainTextureProperty(), offset);
}
Vector2 Material::mainTextureScale() const {
    return GetTextureScale(MainTextureProperty());
}
void Material::SetMainTextureScale(Vector2 scale) {
    SetTextureScale(MainTextureProperty(), scale);
}

MaterialTexture Material::DrawTexture() const {
    MaterialTexture main = GetTexture(MainTextureProperty());
    if (!main.empty())
        return main;
    // Older content binds "_MainTex" on pipeline shaders; draw it rather than nothing.
    MaterialTexture other =
        GetTexture(std::string_view(MainTextureProperty()) == "_BaseMap" ? "_MainTex" : "_BaseMap");
    // The other slot brings its own offset and scale. When both are empty the main slot is
    // returned, so its offset and scale are the ones in use.
    return other.empty() ? main : other;
}

// Matches case-sensitive substrings, so a shader counts as unlit if one of these words occurs
// anywhere in its name. "Standard" contains none of them and is lit.
bool Material::IsLit() const {
    return shader_.find("Unlit") == std::string::npos && shader_.find("Sprites") == std::string::npos &&
           shader_.find("Particles") == std::string::npos;
}

// Zero is a valid override; only negative values defer to the render mode. IsTransparent() tests
// this result against 2500, so an Opaque material with renderQueue 2600 is drawn in the
// transparent pass, and a Transparent one with 2400 is not.
int Material::EffectiveRenderQueue() const {
    if (renderQueue >= 0)
        return renderQueue;
    return renderMode == MaterialRenderMode::Transparent ? 3000 : 2000;
}

// The shader goes through SetShader, which replaces an unknown name before the tables are checked
// against its properties.
void Material::Register(TypeRegistry& r) {
    r.Record<Material>("Material")
        .Property("shader", &Material::shader, &Material::SetShader)
        .Field("renderMode", &Material::renderMode)
        .Field("renderQueue", &Material::renderQueue)
        // Read after the shader, whose property names they are checked against.
        .Property("colors", DocumentProperties(&Material::colors).first,
                  DocumentProperties(&Material::colors).second)
        .Property("floats", DocumentProperties(&Material::floats).first,
                  DocumentProperties(&Material::floats).second)
        .Property("vectors", DocumentProperties(&Material::vectors).first,
                  DocumentProperties(&Material::vectors).second)
        .Property("textures", DocumentProperties(&Material::textures).first,
                  DocumentProperties(&Material::textures).second);
}

} // namespace engine
