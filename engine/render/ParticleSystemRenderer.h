#pragma once

#include "engine/render/Renderer.h"

#include <memory>

namespace engine {

class TypeRegistry;

// How the particles of the ParticleSystem on the same object are drawn: its material, and a mesh
// drawn per particle instead of a billboard when set.
class ParticleSystemRenderer final : public Renderer {
public:
    ParticleSystemRenderer() = default;

    // Drawn per particle instead of a billboard when set.
    std::shared_ptr<Mesh> mesh;
    // Bounds of the live particles, in the object's space.
    Bounds localBounds() const override;
    Bounds bounds() const override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);
};

} // namespace engine
