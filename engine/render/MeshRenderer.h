#pragma once

#include "engine/render/Renderer.h"

namespace engine {

class TypeRegistry;

// Draws the mesh of the MeshFilter on the same object, one sub-mesh per material slot.
class MeshRenderer final : public Renderer {
public:
    MeshRenderer() = default;

    // The mesh drawn (from the object's MeshFilter), or null.
    std::shared_ptr<Mesh> drawnMesh() const;
    Bounds localBounds() const override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);
};

} // namespace engine
