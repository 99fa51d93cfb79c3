/*
 * Merges the surface values of two touching colliders into one and declares the material's fields
 * for serialisation.
 */
#include "engine/physics/PhysicMaterial.h"

#include "engine/assets/Reflection.h"

#include <algorithm>

namespace engine {

// Taking the larger enumerator applies the precedence, so the enum's declaration order matters.
// For example, 0.6 with Average against 0.2 with Minimum uses Minimum and gives 0.2.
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
    // Reached only by a value outside the four enumerators, which is treated as Average.
    return (x + y) * 0.5f;
}

void PhysicMaterial::Register(TypeRegistry& r) {
    r.Record<PhysicMaterial>("PhysicMaterial")
        .Field("dynamicFriction", &PhysicMaterial::dynamicFriction)
        .Field("staticFriction", &PhysicMaterial::staticFriction)
        .Field("bounciness", &PhysicMaterial::bounciness)
        .Field("frictionCombine", &PhysicMaterial::frictionCombine)
        .Field("bounceCombine", &PhysicMaterial::bounceCombine);
}

} // namespace engine
