/*
 * Connects the physics module to the asset and reflection systems. RegisterPhysicsTypes declares
 * the enums, records and components, and the asset kind describes how a collision mesh is loaded
 * from a data file. The two depend on each other at run time: loading a mesh looks up the record
 * type that registration declares, so registration has to come first.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/assets/Reflection.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <memory>

namespace engine {

// The descriptor is built once, on the first call, and lives until the program ends, so the
// returned reference stays valid.
const AssetKind& AssetTraits<CollisionMesh>::Kind() {
    static const AssetKind kind = [] {
        AssetKind k;
        k.type = typeid(CollisionMesh);
        k.typeName = "CollisionMesh";
        k.extensions = {".asset.json"};
        k.load = [](const AssetFile& file) -> std::shared_ptr<void> {
            // Looked up on each load and not when the kind is built, so Kind() itself may be
            // called before registration.
            const TypeInfo* info = TypeRegistry::Instance().Find(std::type_index(typeid(CollisionMesh)));
            if (!info)
                throw AssetError(file.displayName + ": CollisionMesh is not a registered record type");
            auto mesh = std::make_shared<CollisionMesh>();
            // The callback hands the loader this very object to fill, which leaves a typed pointer
            // here for the check that follows.
            LoadDataAsset(file, *info, [&mesh]() -> std::shared_ptr<void> { return mesh; });
            // Same check as in MeshCollider::SetSharedMesh, but here a bad mesh fails the load
            // with an exception instead of a logged refusal.
            if (const char* problem = CollisionMesh::Validate(*mesh))
                throw AssetError(file.displayName + ": not a usable collision mesh (" + problem + ")");
            // Converting to shared_ptr<void> keeps the original deleter, so the mesh is still
            // destroyed as a CollisionMesh.
            return mesh;
        };
        return k;
    }();
    return kind;
}

// Goes from building blocks to their users: enums, then records, then components, with Collider
// and Joint ahead of the concrete types. PhysicMaterial, for instance, has fields of the
// PhysicMaterialCombine enum declared above it. Add a new type after those it refers to.
void RegisterPhysicsTypes(TypeRegistry& r) {
    r.Enum<ForceMode>("ForceMode", {{"Force", ForceMode::Force},
                                    {"Acceleration", ForceMode::Acceleration},
                                    {"Impulse", ForceMode::Impulse},
                                    {"VelocityChange", ForceMode::VelocityChange}});
    // Declared as flags and not as a plain enum, since a body can have several constraints at
    // once.
    r.Flags<RigidbodyConstraints>("RigidbodyConstraints",
                                  {{"None", RigidbodyConstraints::None},
                                   {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
                                   {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
                                   {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
                                   {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
                                   {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
                                   {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
                                   {"FreezePosition", RigidbodyConstraints::FreezePosition},
                                   {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
                                   {"FreezeAll", RigidbodyConstraints::FreezeAll}});
    // These strings are separate from the enumerators, so a new combine mode needs an entry here
    // as well as a case in PhysicMaterial::Combine.
    r.Enum<PhysicMaterialCombine>("PhysicMaterialCombine", {{"Average", PhysicMaterialCombine::Average},
                                                            {"Minimum", PhysicMaterialCombine::Minimum},
                                                            {"Multiply", PhysicMaterialCombine::Multiply},
                                                            {"Maximum", PhysicMaterialCombine::Maximum}});
    PhysicMaterial::Register(r);
    JointLimits::Register(r);
    SoftJointLimit::Register(r);
    CollisionMesh::Register(r);
    Rigidbody::Register(r);
    Collider::Register(r);
    BoxCollider::Register(r);
    SphereCollider::Register(r);
    CapsuleCollider::Register(r);
    MeshCollider::Register(r);
    Joint::Register(r);
    FixedJoint::Register(r);
    HingeJoint::Register(r);
    CharacterJoint::Register(r);
}

} // namespace engine
