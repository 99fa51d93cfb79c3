#pragma once

#include "engine/render/PrimitiveType.h"

#include <memory>
#include <string>

namespace engine {

class GameObject;
class Mesh;

// The built-in meshes, and objects drawn with them.
class PrimitiveMeshes {
public:
    // A new mesh of `type` (unshared; callers may edit it).
    static std::shared_ptr<Mesh> Build(PrimitiveType type);
    // The current engine's shared mesh of `type` (built once per engine; do not edit it).
    static std::shared_ptr<Mesh> Shared(PrimitiveType type);
    // A new object in the active scene with a mesh filter and renderer (default white material).
    static GameObject* CreatePrimitive(PrimitiveType type, std::string name = {});
    // The engine's name of `type` ("Cube", "Sphere", ...).
    static const char* Name(PrimitiveType type);
};

} // namespace engine
