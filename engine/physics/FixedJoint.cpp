/*
 * Registers the fixed joint, which adds no fields to Joint's.
 */
#include "engine/physics/FixedJoint.h"

#include "engine/assets/Reflection.h"

namespace engine {

void FixedJoint::Register(TypeRegistry& r) {
    r.Component<FixedJoint>("FixedJoint").Base<Joint>();
}

} // namespace engine
