/*
 * Collects the Bullet headers behind one include and converts vectors, quaternions and poses
 * between engine and Bullet types. Components are copied unchanged and in the same order, with w
 * last in quaternions.
 */
#pragma once
// Bullet is not warning-clean under our flags.
#pragma GCC system_header

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <LinearMath/btConvexHullComputer.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine::detail {

inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
// Normalizes the rotation, unlike the plain quaternion overload, so callers may pass one that has
// drifted from unit length.
inline btTransform ToBt(const Vector3& p, const Quaternion& q) {
    return btTransform(ToBt(q.Normalized()), ToBt(p));
}

} // namespace engine::detail
