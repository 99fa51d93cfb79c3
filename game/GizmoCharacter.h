#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "game/KXBehaviour.h"

#include <memory>
#include <vector>

namespace engine {
class Material;
class Renderer;
} // namespace engine

namespace Karvex {

// The customization screen's preview character; its "skinned meshes" are the avatar parts'
// renderers, coloured through their own material copies.
class GizmoCharacter : public KXBehaviour {
public:
    // The body renderer that takes the colour.
    engine::Ref<engine::Renderer> _mesh;
    // Every renderer that takes a material.
    std::vector<engine::Ref<engine::Renderer>> _meshes;

    // Colours the body.
    void SetColor(const engine::Color& color);
    // Gives every renderer `material`, then colours the body.
    void SetColor(const engine::Color& color, const std::shared_ptr<engine::Material>& material);

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
