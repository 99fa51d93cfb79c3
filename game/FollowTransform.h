#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Script.h"

namespace engine {
class Transform;
class TypeRegistry;
} // namespace engine

namespace Karvex {

// Keeps its object on another: world position, world rotation and local scale, every frame.
class FollowTransform : public engine::Script {
public:
    // The transform followed (nothing happens while it is missing).
    engine::Ref<engine::Transform> follow;

    void Update() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
