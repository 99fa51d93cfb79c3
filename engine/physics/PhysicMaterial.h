#pragma once

#include "engine/physics/PhysicMaterialCombine.h"

namespace engine {

class TypeRegistry;

// Surface properties of a collider. Plain data: each collider keeps its own copy.
struct PhysicMaterial {
    float dynamicFriction = 0.6f; // friction while sliding (the simulation uses this one)
    float staticFriction = 0.6f;  // friction at rest (kept for content; the solver has one coefficient)
    float bounciness = 0.f;       // 0 = no bounce, 1 = full bounce
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average; // friction combine rule
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;   // bounciness combine rule

    // Combines two values by the rule that wins between `a` and `b`.
    static float Combine(float x, PhysicMaterialCombine a, float y, PhysicMaterialCombine b);

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);
};

} // namespace engine
