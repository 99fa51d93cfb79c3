#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Color.h"

#include <vector>

namespace engine {
class MeshRenderer;
class Transform;
class TypeRegistry;
} // namespace engine

namespace Karvex {

// One wall a HideWall fades: its colours at rest and fully faded, one per material.
struct WallHide {
    engine::Ref<engine::Transform> transform;
    engine::Ref<engine::MeshRenderer> renderer;
    std::vector<engine::Color> initialColors;
    std::vector<engine::Color> finalColors;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
