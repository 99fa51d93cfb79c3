#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector4.h"
#include "engine/render/MaterialTexture.h"

#include <map>
#include <memory>
#include <string_view>

namespace engine {

class Material;

// Per-renderer property overrides drawn on top of the shared material, without copying it. Read
// one from a renderer, change it, and write it back.
class MaterialPropertyBlock {
public:
    // Sets a colour override.
    void SetColor(std::string_view name, Color c);
    void SetColor(int id, Color c);
    // The colour override, or `fallback` when there is none.
    Color GetColor(int id, Color fallback = Color::White()) const;
    // True when a colour override exists.
    bool HasColor(int id) const { return colors_.count(id) != 0; }
    // Sets a float override.
    void SetFloat(std::string_view name, float v);
    void SetFloat(int id, float v);
    // The float override, or `fallback`.
    float GetFloat(int id, float fallback = 0.f) const;
    // Sets a vector override.
    void SetVector(int id, Vector4 v);
    // The vector override, or `fallback`.
    Vector4 GetVector(int id, Vector4 fallback = {}) const;
    // Sets a texture override (image).
    void SetTexture(std::string_view name, std::shared_ptr<Texture2D> t);
    void SetTexture(int id, std::shared_ptr<Texture2D> t);
    // Sets a texture override (render target).
    void SetTexture(std::string_view name, std::shared_ptr<RenderTexture> t);
    void SetTexture(int id, std::shared_ptr<RenderTexture> t);
    // The texture override (empty when none).
    MaterialTexture GetTexture(int id) const;
    // True when nothing is overridden.
    bool isEmpty() const {
        return colors_.empty() && floats_.empty() && vectors_.empty() && textures_.empty();
    }
    // Removes every override.
    void Clear();
    // The colour a draw with `material` uses for property `id`.
    Color Resolve(const Material& material, int id) const;

private:
    std::map<int, Color> colors_;
    std::map<int, float> floats_;
    std::map<int, Vector4> vectors_;
    std::map<int, MaterialTexture> textures_;
};

} // namespace engine
