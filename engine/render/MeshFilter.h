#pragma once

#include "engine/core/Component.h"

#include <memory>
#include <string>

namespace engine {

class TypeRegistry;

class Mesh;

// Holds the mesh a MeshRenderer on the same object draws.
class MeshFilter final : public Component {
public:
    MeshFilter() = default;

    // The mesh as shared (may be a built-in primitive); null when none.
    std::shared_ptr<Mesh> sharedMesh() const;
    // Replaces the mesh.
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
    // This filter's own copy of the mesh, made on first use.
    std::shared_ptr<Mesh> mesh();
    // Replaces the mesh with one this filter owns.
    void SetMesh(std::shared_ptr<Mesh> mesh);

    // Serialised: a content mesh (data asset path).
    std::shared_ptr<Mesh> meshAsset;
    // Serialised: a built-in primitive by name ("Cube"), used when no mesh is set.
    std::string primitive;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

private:
    std::shared_ptr<Mesh> mesh_;
    bool owned_ = false;
};

} // namespace engine
