#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class TypeRegistry;

// A transform a constraint follows, with its share.
struct ConstraintSource {
    Ref<Transform> sourceTransform;
    float weight = 1.f;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);
};

} // namespace engine
