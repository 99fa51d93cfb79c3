/*
 * Serves a renderer's own mesh as the source of both its bounds and its bake, which copies the
 * geometry undeformed.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/assets/Reflection.h"
#include "engine/render/Mesh.h"

namespace engine {

// `into` must be a different mesh from `sharedMesh`, because it is cleared before the source is
// read.
void SkinnedMeshRenderer::BakeMesh(Mesh& into) const {
    into.Clear();
    if (!sharedMesh)
        return;
    into.SetVertices(sharedMesh->vertices());
    into.SetNormals(sharedMesh->normals());
    into.SetUVs(sharedMesh->uv());
    into.SetColors(sharedMesh->colors());
    into.SetSubMeshes(sharedMesh->subMeshes());
}

Bounds SkinnedMeshRenderer::localBounds() const {
    return sharedMesh ? sharedMesh->bounds() : Bounds();
}

void SkinnedMeshRenderer::Register(TypeRegistry& r) {
    r.Component<SkinnedMeshRenderer>("SkinnedMeshRenderer")
        .Base<Renderer>()
        .Field("mesh", &SkinnedMeshRenderer::sharedMesh);
}

} // namespace engine
