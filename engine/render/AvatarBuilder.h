#pragma once

#include "engine/render/AvatarDesc.h"

#include <string>

namespace engine {

class GameObject;
class Transform;

// Builds characters, police and racers from primitives: a root with a "Model" child (posed by an
// AvatarPoser) holding "Body", "Head", optional "Hat" and the accessories, each with its own
// material so colours can change per character.
//
// The ragdoll rig: with AvatarDesc::ragdollRig the model also holds a tree of empty bones rooted
// at kHipsName, which the model's pose moves; BuildRagdoll makes the matching ragdoll, the same
// bone names in the same child order, each bone with a rigid body (kinematic, no gravity), a
// disabled collider and, below the hips, a CharacterJoint to its parent's body. The ragdoll's
// visible limbs are children of its bones placed after the bones and tagged "Finish", so a pose
// copy that skips such children pairs bone with bone, and a thrown ragdoll falls apart visibly.
class AvatarBuilder {
public:
    // Name of the rig's root bone, in the model and in the ragdoll.
    static constexpr const char* kHipsName = "mixamorig:Hips";
    // Tag of the ragdoll's bones.
    static constexpr const char* kBoneTag = "Ragdoll";

    // A new avatar object named `name` under `parent` (or at the scene root).
    static GameObject* Build(const AvatarDesc& desc, Transform* parent = nullptr,
                             std::string name = "Avatar");
    // Adds one part under `model` (the avatar's "Model" child).
    static GameObject* AddPart(Transform& model, const AvatarPart& part);
    // A new inactive ragdoll named `name` under `parent` (or at the scene root), feet at its origin.
    static GameObject* BuildRagdoll(const AvatarDesc& desc, Transform* parent = nullptr,
                                    std::string name = "Ragdoll");
    // Adds the empty bone tree under `model`; returns the hips.
    static GameObject* AddRig(Transform& model);
};

} // namespace engine
