/*
 * Declares the two hinge angles as a plain record, written without setters.
 */
#include "engine/physics/JointLimits.h"

#include "engine/assets/Reflection.h"

namespace engine {

void JointLimits::Register(TypeRegistry& r) {
    r.Record<JointLimits>("JointLimits").Field("min", &JointLimits::min).Field("max", &JointLimits::max);
}

} // namespace engine
