#pragma once

#include "engine/assets/AssetTraits.h"
#include "engine/physics/CollisionMesh.h"

namespace engine {

class TypeRegistry;

// Registers the physics components (Rigidbody, the colliders, the joints), their records
// (PhysicMaterial, JointLimits, SoftJointLimit, CollisionMesh) and enums, so documents can name them.
// A collider's "material" is either an inline PhysicMaterial object or the resource path of a
// PhysicMaterial data asset; a MeshCollider's "sharedMesh" is the path of a CollisionMesh data
// asset ({"vertices": [[x, y, z], ...], "indices": [...]}).
void RegisterPhysicsTypes(TypeRegistry& registry);

// CollisionMesh data assets ("<path>.asset.json") are checked on load, so a mesh the collider would
// refuse fails the load naming the file. Include this header wherever CollisionMesh is loaded.
template <> struct AssetTraits<CollisionMesh> { static const AssetKind& Kind(); };
// Colliders hold their mesh as const; it is the same asset.
template <> struct AssetTraits<const CollisionMesh> : AssetTraits<CollisionMesh> {};

} // namespace engine
