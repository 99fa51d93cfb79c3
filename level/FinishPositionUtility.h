#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
class Collider;
class Transform;
} // namespace engine

namespace Karvex {

// Where a runner lands after it touches a "FinishLine" trigger, shared by the player and the
// racers. No random generator: the spot is a hash of the engine instance ids of the runner's root
// transform and of the finish collider, so the same runner on the same finish always lands on
// the same spot (ids follow creation order, so a run with a given seed repeats its spots).
//
// Rules:
// - Arithmetic of the hash is in 32-bit floats; the sine is taken of the float argument in
//   double precision and rounded back to float.
// - The ground probe casts from 3 above down over 12 units on the "Ground" layer (all layers when
//   the project settings have none), ignoring triggers, the finish collider, the runner's own
//   hierarchy, anything under a Unit and slopes with a normal y below 0.35.
// - Every step is static and without side effects.
class FinishPositionUtility {
public:
    // The landing spot of `characterRoot` on `finishCollider` (either may be null).
    static engine::Vector3 GetFinishSpot(const engine::Collider* finishCollider,
                                         const engine::Transform* characterRoot);
    // The placed landing child, else 5 units ahead of the runner at the finish's height.
    static engine::Vector3 GetBaseFinishSpot(const engine::Collider& finishCollider,
                                             const engine::Transform* characterRoot);
    // The finish's FinishPositionSettings radius, else 1.
    static float GetDispersionRadius(const engine::Collider& finishCollider);
    // A point of the disc of `radius`: x sideways, y forward.
    static engine::Vector2 GetStableLocalOffset(const engine::Collider& finishCollider,
                                                const engine::Transform& characterRoot, float radius);
    // A number in [0, 1) that depends only on the two ids and `salt`.
    static float GetStableValue(const engine::Collider& finishCollider,
                                const engine::Transform& characterRoot, int salt);
    // The hash itself, of the two instance ids.
    static float StableValueOf(int characterId, int finishId, int salt);
    // `direction` flattened and normalised, else `fallback` flattened, else zero.
    static engine::Vector3 GetHorizontalDirection(const engine::Vector3& direction,
                                                  const engine::Vector3& fallback);
    // The runner's height above the ground (or its collider's bottom, else 0.5), clamped to [-1, 1].
    static float GetRootFloorOffset(const engine::Collider& finishCollider,
                                    const engine::Transform& characterRoot);
    // The nearest acceptable ground under `position` (see the class rules).
    static bool TryGetGroundHit(const engine::Vector3& position, const engine::Collider* finishCollider,
                                const engine::Transform* characterRoot, engine::RaycastHit& hit);
};

} // namespace Karvex
