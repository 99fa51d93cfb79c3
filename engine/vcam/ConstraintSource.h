#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

// A transform a constraint follows, with its share.
struct ConstraintSource {
    Ref<Transform> sourceTransform;
    float weight = 1.f;
};

} // namespace engine
