#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class Collider;

// Global physics settings and scene queries of the current engine's physics world.
//
// Query rules:
// - Only enabled colliders on active objects are found; `layerMask` selects layers, triggers
//   follow `queryTriggerInteraction` (UseGlobal = queriesHitTriggers(), true by default).
// - Queries see the current transforms: changes made by code are pushed into the world first.
// - A ray that starts inside a collider does not hit that collider (concave meshes have no
//   inside; rays hit their front faces only). A ray of direction zero hits nothing.
// - Single sweeps (SphereCast, CapsuleCast, BoxCast) do not report colliders the shape overlaps
//   at its start. The *All sweeps report such a collider with distance 0, the sweep's direction
//   as normal and the collider's nearest point to the origin as point, but only when the sweep
//   moves into it; an overlap the sweep slides along or leaves (a floor under a sideways sweep)
//   is not a hit. Shapes that merely touch are not overlapping.
// - *All queries return one hit per collider, nearest first; NonAlloc variants fill at most the
//   buffer's size with the nearest hits and drop the rest.
// - maxDistance is capped at 100 km.
class Physics {
public:
    // Layers a query uses by default: all but "Ignore Raycast".
    static constexpr int32_t kDefaultRaycastLayers = ~(1 << 2);
    // Every layer.
    static constexpr int32_t kAllLayers = ~0;
    // The "Ignore Raycast" layer's bit.
    static constexpr int32_t kIgnoreRaycastLayer = 1 << 2;

    // World gravity (default (0, -9.81, 0)).
    static Vector3 gravity();
    static void SetGravity(const Vector3& gravity);
    // Whether queries report triggers when they ask for UseGlobal (default true).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    // Makes layers a and b ignore each other (no contacts, no callbacks), or collide again.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    // True when the two layers ignore each other.
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Pushes transform changes made by code into the world now (steps and queries do it anyway).
    static void SyncTransforms();

    // Ray casts: the nearest hit.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
                        int32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo,
                        float maxDistance = Mathf::Infinity, int32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance = Mathf::Infinity,
                        int32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    // Every collider on the ray, nearest first.
    static std::vector<RaycastHit>
    RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
               int32_t layerMask = kDefaultRaycastLayers,
               QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit>
    RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity, int32_t layerMask = kDefaultRaycastLayers,
               QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    // As RaycastAll into `results`; returns the number of hits written.
    static int
    RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                    float maxDistance = Mathf::Infinity, int32_t layerMask = kDefaultRaycastLayers,
                    QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    static int
    RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance = Mathf::Infinity,
                    int32_t layerMask = kDefaultRaycastLayers,
                    QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);

    // Sphere sweeps.
    static bool
    SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hitInfo,
               float maxDistance = Mathf::Infinity, int32_t layerMask = kDefaultRaycastLayers,
               QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit>
    SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                  float maxDistance = Mathf::Infinity, int32_t layerMask = kDefaultRaycastLayers,
                  QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    static int
    SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction,
                       std::span<RaycastHit> results, float maxDistance = Mathf::Infinity,
                       int32_t layerMask = kDefaultRaycastLayers,
                       QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    // Capsule sweeps; point1 and point2 are the centres of the two caps.
    static bool
    CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                RaycastHit& hitInfo, float maxDistance = Mathf::Infinity,
                int32_t layerMask = kDefaultRaycastLayers,
                QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit>
    CapsuleCastAll(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                   float maxDistance = Mathf::Infinity, int32_t layerMask = kDefaultRaycastLayers,
                   QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    // Box sweeps.
    static bool BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                        RaycastHit& hitInfo, const Quaternion& orientation = Quaternion::Identity(),
                        float maxDistance = Mathf::Infinity, int32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit>
    BoxCastAll(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
               const Quaternion& orientation = Quaternion::Identity(), float maxDistance = Mathf::Infinity,
               int32_t layerMask = kDefaultRaycastLayers,
               QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);

    // Colliders overlapping a sphere (touching counts), in a stable order.
    static std::vector<Collider*>
    OverlapSphere(const Vector3& position, float radius, int32_t layerMask = kAllLayers,
                  QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    static int OverlapSphereNonAlloc(
        const Vector3& position, float radius, std::span<Collider*> results, int32_t layerMask = kAllLayers,
        QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    // Colliders overlapping an oriented box.
    static std::vector<Collider*>
    OverlapBox(const Vector3& center, const Vector3& halfExtents,
               const Quaternion& orientation = Quaternion::Identity(), int32_t layerMask = kAllLayers,
               QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    // Colliders overlapping a capsule.
    static std::vector<Collider*>
    OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius, int32_t layerMask = kAllLayers,
                   QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    // True when any collider overlaps the sphere.
    static bool
    CheckSphere(const Vector3& position, float radius, int32_t layerMask = kDefaultRaycastLayers,
                QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    // Nearest point to `point` of `collider` placed at `position` and `rotation` instead of its own pose.
    static Vector3 ClosestPoint(const Vector3& point, const Collider& collider, const Vector3& position,
                                const Quaternion& rotation);
};

} // namespace engine
