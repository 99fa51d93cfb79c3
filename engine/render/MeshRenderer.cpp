/*
 * Looks up the object's MeshFilter on each call and caches nothing, so a changed filter takes
 * effect at once; with no mesh, the bounds are a default Bounds.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/assets/Reflection.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace engine {

std::shared_ptr<Mesh> MeshRenderer::drawnMesh() const {
    auto* filter = GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh() : nullptr;
}

Bounds MeshRenderer::localBounds() const {
    auto mesh = drawnMesh();
    return mesh ? mesh->bounds() : Bounds();
}

void MeshRenderer::Register(TypeRegistry& r) {
    r.Component<MeshRenderer>("MeshRenderer").Base<Renderer>();
}

} // namespace engine
