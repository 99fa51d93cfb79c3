#pragma once

#include "engine/render/Renderer.h"

#include <memory>

namespace engine {

class TypeRegistry;

// A renderer with its own mesh. Characters here are rigid parts, so the "skin" is the mesh as is
// and baking copies it.
class SkinnedMeshRenderer final : public Renderer {
public:
    SkinnedMeshRenderer() = default;

    // The mesh drawn.
    std::shared_ptr<Mesh> sharedMesh;
    // Writes the current pose into `into` (cleared first), in the object's local space.
    void BakeMesh(Mesh& into) const;
    Bounds localBounds() const override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);
};

} // namespace engine
