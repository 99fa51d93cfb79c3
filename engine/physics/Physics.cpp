/*
 * Static front end that forwards settings and queries to the scene of the current physics world.
 * Each call looks that world up afresh; without one, setters do nothing, getters return defaults
 * and queries find nothing. Queries resolve the trigger option to a plain bool, build a temporary
 * Bullet shape where one is needed and let the scene fill a result vector. The single, All and
 * NonAlloc forms differ mainly in how they consume that vector.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/PhysicsScene.h"

#include <algorithm>

namespace engine {

namespace {

// Returns null when no world is current, so every caller has to test the result. The pointer is
// borrowed from the world and is not kept between calls.
detail::PhysicsScene* CurrentScene() {
    PhysicsWorld* world = PhysicsWorld::Current();
    return world ? &world->scene() : nullptr;
}

// Collide overrides the scene's setting, UseGlobal follows it, and any other value leaves triggers
// out.
bool HitTriggers(detail::PhysicsScene& s, QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && s.queriesHitTriggers);
}

// Copies the front of the list, so the order of `hits` decides which ones survive. Five hits into
// a buffer of three write the first three and return 3; an empty buffer returns 0.
int CopyInto(const std::vector<RaycastHit>& hits, std::span<RaycastHit> results) {
    size_t n = std::min(hits.size(), results.size());
    std::copy_n(hits.begin(), n, results.begin());
    return static_cast<int>(n);
}

// A capsule between two cap centres as a Bullet shape (along its local Y) and a frame.
struct CapsuleProbe {
    // Bullet's capsule height is the distance between the cap centres, without the caps. Points
    // (0,0,0) and (0,2,0) with radius 0.5 give height 2, centre (0,1,0) and a total length of 3.
    btCapsuleShape shape;
    Vector3 centre;
    Quaternion rotation;
    // The radius is kept at 0.0001 or more so the shape never degenerates. Points closer than
    // about 1e-6 give no usable axis, so the rotation falls back to identity and the capsule is
    // practically a sphere.
    CapsuleProbe(const Vector3& p1, const Vector3& p2, float radius)
        : shape(std::max(radius, 1e-4f), (p2 - p1).Magnitude()), centre((p1 + p2) * 0.5f),
          rotation((p2 - p1).SqrMagnitude() > 1e-12f ? Quaternion::FromToRotation(Vector3::Up(), p2 - p1)
                                                     : Quaternion::Identity()) {}
};

// Builds a box from half extents, raising each to at least 0.0001 so that flat, zero or negative
// sizes still give a valid shape.
btBoxShape MakeBox(const Vector3& halfExtents) {
    btBoxShape box(btVector3(std::max(halfExtents.x, 1e-4f), std::max(halfExtents.y, 1e-4f),
                             std::max(halfExtents.z, 1e-4f)));
    // The collision margin is a fifth of the smallest half extent, capped at 0.04, so that it
    // stays small against a thin box. Half extents (1, 0.1, 1) give 0.02; from 0.2 upwards the cap
    // applies.
    box.setMargin(
        std::min(0.04f, 0.2f * std::max(1e-4f, std::min({halfExtents.x, halfExtents.y, halfExtents.z}))));
    return box;
}

} // namespace

// The fallback equals the documented default, so callers get a usable value before a world exists.
Vector3 Physics::gravity() {
    auto* s = CurrentScene();
    return s ? s->gravity : Vector3(0.f, -9.81f, 0.f);
}

// The value lives in the scene, so one set while no world is current is lost and does not carry
// over to a later world.
void Physics::SetGravity(const Vector3& gravity) {
    if (auto* s = CurrentScene())
        s->gravity = gravity;
}

bool Physics::queriesHitTriggers() {
    auto* s = CurrentScene();
    return s ? s->queriesHitTriggers : true;
}

void Physics::SetQueriesHitTriggers(bool hit) {
    if (auto* s = CurrentScene())
        s->queriesHitTriggers = hit;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (auto* s = CurrentScene())
        s->SetIgnoreLayers(layer1, layer2, ignore);
}

// Without a world no pair counts as ignored.
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    auto* s = CurrentScene();
    return s && s->LayersIgnored(layer1, layer2);
}

void Physics::SyncTransforms() {
    if (auto* s = CurrentScene())
        s->Sync();
}

// Runs the full query and discards the hit details.
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int32_t layerMask,
                      QueryTriggerInteraction q) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, q);
}

// On a miss, or without a world, `hitInfo` is left as the caller passed it, so read it only after
// a true result.
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo, float maxDistance,
                      int32_t layerMask, QueryTriggerInteraction q) {
    auto* s = CurrentScene();
    if (s == nullptr)
        return false;
    std::vector<RaycastHit> hits;
    // The flag before `hits` is true for the single ray and false in RaycastAll. Sweep's last flag
    // runs the other way: false for single casts and true for the All forms.
    s->Raycast(origin, direction, maxDistance, layerMask, HitTriggers(*s, q), true, hits);
    if (hits.empty())
        return false;
    hitInfo = hits.front();
    return true;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance, int32_t layerMask,
                      QueryTriggerInteraction q) {
    return Raycast(ray.origin, ray.direction, hitInfo, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int32_t layerMask, QueryTriggerInteraction q) {
    std::vector<RaycastHit> hits;
    if (auto* s = CurrentScene())
        s->Raycast(origin, direction, maxDistance, layerMask, HitTriggers(*s, q), false, hits);
    return hits;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int32_t layerMask,
                                            QueryTriggerInteraction q) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, q);
}

// Gathers all hits in a temporary vector first and then copies what fits, so a small buffer limits
// the output but not the search.
int Physics::RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                             float maxDistance, int32_t layerMask, QueryTriggerInteraction q) {
    return CopyInto(RaycastAll(origin, direction, maxDistance, layerMask, q), results);
}

int Physics::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance,
                             int32_t layerMask, QueryTriggerInteraction q) {
    return RaycastNonAlloc(ray.origin, ray.direction, results, maxDistance, layerMask, q);
}

// Sweeps a sphere and takes the front hit. As with Raycast, `hitInfo` changes only when the result
// is true.
bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hitInfo,
                         float maxDistance, int32_t layerMask, QueryTriggerInteraction q) {
    auto* s = CurrentScene();
    if (s == nullptr)
        return false;
    // Zero and negative radii become 0.0001, which makes the sweep act almost like a ray.
    btSphereShape shape(std::max(radius, 1e-4f));
    std::vector<RaycastHit> hits;
    // A sphere looks the same from every side, so identity serves as its rotation.
    s->Sweep(shape, origin, Quaternion::Identity(), direction, maxDistance, layerMask, HitTriggers(*s, q),
             false, hits);
    if (hits.empty())
        return false;
    hitInfo = hits.front();
    return true;
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                               float maxDistance, int32_t layerMask,
                                               QueryTriggerInteraction q) {
    std::vector<RaycastHit> hits;
    if (auto* s = CurrentScene()) {
        btSphereShape shape(std::max(radius, 1e-4f));
        // Passing true here, where SphereCast passes false, selects the All behaviour, including
        // its rule for colliders overlapped at the start.
        s->Sweep(shape, origin, Quaternion::Identity(), direction, maxDistance, layerMask, HitTriggers(*s, q),
                 true, hits);
    }
    return hits;
}

int Physics::SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction,
                                std::span<RaycastHit> results, float maxDistance, int32_t layerMask,
                                QueryTriggerInteraction q) {
    return CopyInto(SphereCastAll(origin, radius, direction, maxDistance, layerMask, q), results);
}

// The two cap centres are reduced to a centre and a rotation, because the scene sweeps a shape
// from a single pose. Swapping the points describes the same capsule.
bool Physics::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius,
                          const Vector3& direction, RaycastHit& hitInfo, float maxDistance, int32_t layerMask,
                          QueryTriggerInteraction q) {
    auto* s = CurrentScene();
    if (s == nullptr)
        return false;
    CapsuleProbe probe(point1, point2, radius);
    std::vector<RaycastHit> hits;
    s->Sweep(probe.shape, probe.centre, probe.rotation, direction, maxDistance, layerMask, HitTriggers(*s, q),
             false, hits);
    if (hits.empty())
        return false;
    hitInfo = hits.front();
    return true;
}

// Same probe as CapsuleCast, but the whole hit list is returned; it is empty without a world.
std::vector<RaycastHit> Physics::CapsuleCastAll(const Vector3& point1, const Vector3& point2, float radius,
                                                const Vector3& direction, float maxDistance,
                                                int32_t layerMask, QueryTriggerInteraction q) {
    std::vector<RaycastHit> hits;
    if (auto* s = CurrentScene()) {
        CapsuleProbe probe(point1, point2, radius);
        s->Sweep(probe.shape, probe.centre, probe.rotation, direction, maxDistance, layerMask,
                 HitTriggers(*s, q), true, hits);
    }
    return hits;
}

// The box is swept with a fixed orientation; `direction` moves it and does not turn it.
bool Physics::BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                      RaycastHit& hitInfo, const Quaternion& orientation, float maxDistance,
                      int32_t layerMask, QueryTriggerInteraction q) {
    auto* s = CurrentScene();
    if (s == nullptr)
        return false;
    btBoxShape box = MakeBox(halfExtents);
    std::vector<RaycastHit> hits;
    s->Sweep(box, center, orientation, direction, maxDistance, layerMask, HitTriggers(*s, q), false, hits);
    if (hits.empty())
        return false;
    hitInfo = hits.front();
    return true;
}

std::vector<RaycastHit> Physics::BoxCastAll(const Vector3& center, const Vector3& halfExtents,
                                            const Vector3& direction, const Quaternion& orientation,
                                            float maxDistance, int32_t layerMask, QueryTriggerInteraction q) {
    std::vector<RaycastHit> hits;
    if (auto* s = CurrentScene()) {
        btBoxShape box = MakeBox(halfExtents);
        s->Sweep(box, center, orientation, direction, maxDistance, layerMask, HitTriggers(*s, q), true, hits);
    }
    return hits;
}

// Overlap tests a shape at rest, so there is no direction or distance and the result holds
// colliders instead of hits. The pointers are borrowed and not owned by the caller.
std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int32_t layerMask,
                                              QueryTriggerInteraction q) {
    std::vector<Collider*> out;
    if (auto* s = CurrentScene()) {
        btSphereShape shape(std::max(radius, 1e-4f));
        s->Overlap(shape, position, Quaternion::Identity(), layerMask, HitTriggers(*s, q), out);
    }
    return out;
}

int Physics::OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results,
                                   int32_t layerMask, QueryTriggerInteraction q) {
    std::vector<Collider*> found = OverlapSphere(position, radius, layerMask, q);
    // Same truncation as CopyInto, for collider pointers. A result equal to the buffer's size can
    // mean that more colliders were found.
    size_t n = std::min(found.size(), results.size());
    std::copy_n(found.begin(), n, results.begin());
    return static_cast<int>(n);
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, int32_t layerMask,
                                           QueryTriggerInteraction q) {
    std::vector<Collider*> out;
    if (auto* s = CurrentScene()) {
        btBoxShape box = MakeBox(halfExtents);
        s->Overlap(box, center, orientation, layerMask, HitTriggers(*s, q), out);
    }
    return out;
}

std::vector<Collider*> Physics::OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                                               int32_t layerMask, QueryTriggerInteraction q) {
    std::vector<Collider*> out;
    if (auto* s = CurrentScene()) {
        CapsuleProbe probe(point0, point1, radius);
        s->Overlap(probe.shape, probe.centre, probe.rotation, layerMask, HitTriggers(*s, q), out);
    }
    return out;
}

// Collects the full overlap list just to test whether it is empty, so its cost is that of
// OverlapSphere.
bool Physics::CheckSphere(const Vector3& position, float radius, int32_t layerMask,
                          QueryTriggerInteraction q) {
    return !OverlapSphere(position, radius, layerMask, q).empty();
}

// Works on a copy of the collider's geometry, moved to the requested pose, so neither the collider
// nor the world changes.
Vector3 Physics::ClosestPoint(const Vector3& point, const Collider& collider, const Vector3& position,
                              const Quaternion& rotation) {
    const Transform& t = collider.transform();
    ColliderGeometry g = collider.geometry();
    Quaternion inv = Quaternion::Inverse(t.rotation());
    // The shape's offset from its transform with the rotation undone. Scale is still included, so
    // the offset is in world units and must not be scaled again.
    Vector3 local = inv * (g.position - t.position());
    // The turn from the current orientation to the requested one. Applying it to g.rotation keeps
    // any rotation the shape has relative to its transform. Normalising keeps a non-unit input
    // from distorting the result.
    Quaternion turn = rotation.Normalized() * inv;
    // With an unrotated transform at (10,0,0) and the shape at (11,0,0), the offset is (1,0,0).
    // Asking for position (0,0,0) turned 180 degrees about Y puts the shape at (-1,0,0).
    g.position = position + rotation.Normalized() * local;
    g.rotation = turn * g.rotation;
    return g.ClosestPoint(point);
}

} // namespace engine
