/*
 * Picks the mesh an object draws: one set at run time comes first, then the serialised asset, then
 * the built-in primitive found by name. mesh() turns that choice into a private copy and keeps it
 * in mesh_, where sharedMesh() looks first, so renderers then draw the copy.
 */
#include "engine/render/MeshFilter.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/PrimitiveMeshes.h"

namespace engine {

namespace {

// The match is exact, so "cube" does not find "Cube", and a new PrimitiveType has to join this
// list before its name resolves.
bool PrimitiveByName(const std::string& name, PrimitiveType& out) {
    for (PrimitiveType t :
         {PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder, PrimitiveType::Cube,
          PrimitiveType::Plane, PrimitiveType::Quad, PrimitiveType::Cone})
        if (name == PrimitiveMeshes::Name(t)) {
            out = t;
            return true;
        }
    return false;
}

} // namespace

std::shared_ptr<Mesh> MeshFilter::sharedMesh() const {
    if (mesh_)
        return mesh_;
    if (meshAsset)
        return meshAsset;
    if (primitive.empty())
        return nullptr;
    PrimitiveType type{};
    if (!PrimitiveByName(primitive, type)) {
        Log::Error("MeshFilter on '" + gameObject().name() + "': unknown primitive '" + primitive +
                       "', drawing nothing",
                   this);
        // Emptying the name sends later calls out at the empty check, so the error is logged once
        // and not on every query.
        const_cast<MeshFilter*>(this)->primitive.clear();
        return nullptr;
    }
    return PrimitiveMeshes::Shared(type);
}

std::shared_ptr<Mesh> MeshFilter::mesh() {
    if (!owned_) {
        if (auto shared = sharedMesh()) {
            // Copying keeps edits made through the returned pointer away from other users of the
            // shared mesh.
            mesh_ = std::make_shared<Mesh>(*shared);
            mesh_->SetResourcePath({});
        } else
            mesh_ = std::make_shared<Mesh>();
        owned_ = true;
    }
    return mesh_;
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    owned_ = mesh_ != nullptr;
}

void MeshFilter::Register(TypeRegistry& r) {
    r.Component<MeshFilter>("MeshFilter")
        .Field("mesh", &MeshFilter::meshAsset)
        .Field("primitive", &MeshFilter::primitive);
}

} // namespace engine
