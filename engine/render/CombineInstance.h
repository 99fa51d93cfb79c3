#pragma once

#include "engine/math/Matrix4x4.h"

#include <memory>

namespace engine {

class Mesh;

// One piece of a combined mesh: a sub-mesh of `mesh` placed by `transform`.
struct CombineInstance {
    std::shared_ptr<const Mesh> mesh;            // source mesh
    int subMeshIndex = 0;                        // which sub-mesh of it
    Matrix4x4 transform = Matrix4x4::Identity(); // placement in the combined mesh's space
};

} // namespace engine
