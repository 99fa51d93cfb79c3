#pragma once

#include "engine/render/AvatarDesc.h"

#include <string>

namespace engine {

class GameObject;
class Transform;

// Builds characters, police and racers from primitives: a root with a "Model" child (posed by an
// AvatarPoser) holding "Body", "Head", optional "Hat" and the accessories, each with its own
// material so colours can change per character.
class AvatarBuilder {
public:
    // A new avatar object named `name` under `parent` (or at the scene root).
    static GameObject* Build(const AvatarDesc& desc, Transform* parent = nullptr,
                             std::string name = "Avatar");
    // Adds one part under `model` (the avatar's "Model" child).
    static GameObject* AddPart(Transform& model, const AvatarPart& part);
};

} // namespace engine
