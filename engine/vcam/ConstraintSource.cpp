/*
 * Registers the followed transform and its weight under fixed names, so that reflection can reach
 * them.
 */
#include "engine/vcam/ConstraintSource.h"

#include "engine/assets/Reflection.h"

namespace engine {

void ConstraintSource::Register(TypeRegistry& r) {
    r.Record<ConstraintSource>("ConstraintSource")
        .Field("sourceTransform", &ConstraintSource::sourceTransform)
        .Field("weight", &ConstraintSource::weight);
}

} // namespace engine
