#include "engine/physics/PhysicMaterial.h"

#include <algorithm>

namespace engine {

float PhysicMaterial::Combine(float x, PhysicMaterialCombine a, float y, PhysicMaterialCombine b) {
    switch (std::max(a, b)) {
    case PhysicMaterialCombine::Average:
        return (x + y) * 0.5f;
    case PhysicMaterialCombine::Minimum:
        return std::min(x, y);
    case PhysicMaterialCombine::Multiply:
        return x * y;
    case PhysicMaterialCombine::Maximum:
        return std::max(x, y);
    }
    return (x + y) * 0.5f;
}

} // namespace engine
