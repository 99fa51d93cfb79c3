/*
 * Registers the joint limit as a record with one serialised field, limit.
 */
#include "engine/physics/SoftJointLimit.h"

#include "engine/assets/Reflection.h"

namespace engine {

void SoftJointLimit::Register(TypeRegistry& r) {
    r.Record<SoftJointLimit>("SoftJointLimit").Field("limit", &SoftJointLimit::limit);
}

} // namespace engine
