/*
 * Answers ray casts, convex sweeps and overlap tests against the Bullet world. The public queries
 * call Sync before they touch the world, so pending rebuilds and transforms moved by code are
 * taken into account. Collectors reduce Bullet's reports to one record per collider, and Raycast
 * and Sweep turn those records into hits sorted by distance. Sweep first asks StartOverlaps what
 * the shape already sits in, leaves those colliders out of the cast, and when all hits are wanted
 * reports the ones it moves into at distance zero.
 */
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/detail/PhysicsScene.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine::detail {

namespace {

// Longer distances, infinity included, are cut to this, which keeps the end point of a cast
// finite. Hit fractions are scaled by the cut length.
constexpr float kMaxQueryDistance = 100000.f;
// Sweeps that start this deep or deeper in a collider start overlapping it; shallower is touching.
constexpr float kOverlapDepth = 1e-4f;
// An overlap blocks a sweep when the direction goes into it at least this much.
constexpr float kBlockingDot = -0.05f;

// Which colliders a query sees: its layer mask and whether triggers count.
struct QueryFilter {
    int32_t mask;
    bool hitTriggers;
    bool operator()(const ColliderProxy& p) const {
        if (p.trigger && !hitTriggers)
            return false;
        // The cast to unsigned makes the shift bring in zeros for a negative mask such as -1. With
        // mask 5, layer 2 gives 5 >> 2 = 1 and passes, while layer 1 gives 5 >> 1 = 2, whose
        // lowest bit is 0, and is rejected.
        return (static_cast<uint32_t>(mask) >> p.layer & 1u) != 0;
    }
};

struct Best {
    // Starts above 1, the end of a cast, so the first hit reported for a collider is always taken.
    float fraction = 2.f;
    Vector3 normal;
    Vector3 point;
    int triangle = -1;
};

// The record of `p` in a query's few hits, added when new.
Best& BestOf(std::vector<std::pair<ColliderProxy*, Best>>& hits, ColliderProxy* p) {
    // The returned reference is good only until the next call, which may add a record and move the
    // others.
    for (auto& [q, best] : hits)
        if (q == p)
            return best;
    return hits.emplace_back(p, Best{}).second;
}

void SortHits(std::vector<RaycastHit>& hits) {
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        // Equal distances are ordered by instance id, so the result does not depend on the order
        // in which Bullet visits objects.
        if (a.distance != b.distance)
            return a.distance < b.distance;
        return a.collider->GetInstanceID() < b.collider->GetInstanceID();
    });
}

// Records per collider the nearest hit Bullet reports along a ray.
class RayCollector final : public btCollisionWorld::RayResultCallback {
public:
    RayCollector(QueryFilter accept, Vector3 origin, bool nearestOnly)
        : accept_(accept), origin_(origin), nearestOnly_(nearestOnly) {
        // Triangles facing away from the ray are not reported.
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderProxy* p = PhysicsScene::ProxyOf(r.m_collisionObject, index);
        // Returning the unchanged fraction leaves the ray at its present length, so a rejected
        // collider does not hide what lies behind it.
        if (p == nullptr || !accept_(*p))
            return m_closestHitFraction;
        // A mesh or compound can report many hits, so whether the origin lies inside a collider is
        // worked out once and remembered.
        auto inside = std::find_if(insideCache_.begin(), insideCache_.end(),
                                   [p](const auto& e) { return e.first == p; });
        if (inside == insideCache_.end())
            inside = insideCache_.insert(inside, {p, p->collider->geometry().Contains(origin_)});
        if (inside->second)
            return m_closestHitFraction; // rays never hit the collider they start in
        Best& best = BestOf(best_, p);
        if (r.m_hitFraction < best.fraction) {
            best.fraction = r.m_hitFraction;
            // Bullet may give the normal in the object's own frame; it is then rotated into the
            // world.
            btVector3 n = normalInWorldSpace
                              ? r.m_hitNormalLocal
                              : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            best.normal = FromBt(n).Normalized();
            // For a compound the index is a child number, so it is kept as a triangle index only
            // when the hit object's own shape is concave.
            best.triangle = p->object && r.m_collisionObject->getCollisionShape()->isConcave() ? index : -1;
        }
        // Lowering the closest fraction shortens the rest of the cast, so Bullet can skip farther
        // objects. When all hits are wanted it stays as it was, and colliders behind the first are
        // still reported.
        if (nearestOnly_)
            m_closestHitFraction = std::min(m_closestHitFraction, r.m_hitFraction);
        return m_closestHitFraction;
    }
    std::vector<std::pair<ColliderProxy*, Best>>& hits() { return best_; }

private:
    QueryFilter accept_;
    Vector3 origin_;
    bool nearestOnly_;
    std::vector<std::pair<ColliderProxy*, bool>> insideCache_;
    std::vector<std::pair<ColliderProxy*, Best>> best_;
};

// Records per collider the nearest hit of a convex sweep, skipping excluded colliders.
class SweepCollector final : public btCollisionWorld::ConvexResultCallback {
public:
    SweepCollector(QueryFilter accept, const std::vector<ColliderProxy*>& excluded, bool nearestOnly)
        : accept_(accept), excluded_(excluded), nearestOnly_(nearestOnly) {}
    // Objects all of whose colliders would be dropped are not swept at all: a sweep starting inside
    // the caster's own capsule would otherwise run the penetration solver against it.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // The base class applies the collision group filter; the tests below only narrow it
        // further.
        if (!ConvexResultCallback::needsCollision(proxy))
            return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const btCollisionShape* shape = object->getCollisionShape();
        if (!shape->isCompound())
            return Wanted(PhysicsScene::ProxyOf(object, -1));
        const int children = static_cast<const btCompoundShape*>(shape)->getNumChildShapes();
        // One wanted child is enough to sweep the whole compound. Its unwanted children are then
        // turned away one by one in addSingleResult.
        for (int i = 0; i < children; ++i)
            if (Wanted(PhysicsScene::ProxyOf(object, i)))
                return true;
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderProxy* p = PhysicsScene::ProxyOf(r.m_hitCollisionObject, index);
        if (!Wanted(p))
            return m_closestHitFraction;
        Best& best = BestOf(best_, p);
        if (r.m_hitFraction < best.fraction) {
            best.fraction = r.m_hitFraction;
            btVector3 n = normalInWorldSpace
                              ? r.m_hitNormalLocal
                              : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            best.normal = FromBt(n).Normalized();
            // Despite the name, the point is used as a world position as it stands, unlike the
            // normal above.
            best.point = FromBt(r.m_hitPointLocal);
            best.triangle =
                p->object && r.m_hitCollisionObject->getCollisionShape()->isConcave() ? index : -1;
        }
        if (nearestOnly_)
            m_closestHitFraction = std::min(m_closestHitFraction, r.m_hitFraction);
        return m_closestHitFraction;
    }
    std::vector<std::pair<ColliderProxy*, Best>>& hits() { return best_; }

private:
    bool Wanted(const ColliderProxy* p) const {
        return p != nullptr && accept_(*p) &&
               std::find(excluded_.begin(), excluded_.end(), p) == excluded_.end();
    }
    QueryFilter accept_;
    // Held by reference, so the list must outlive the collector and stay unchanged during the
    // sweep.
    const std::vector<ColliderProxy*>& excluded_;
    bool nearestOnly_;
    std::vector<std::pair<ColliderProxy*, Best>> best_;
};

} // namespace

bool PhysicsScene::Accept(const ColliderProxy& p, int32_t mask, bool hitTriggers) const {
    return QueryFilter{mask, hitTriggers}(p);
}

void PhysicsScene::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int32_t mask,
                           bool hitTriggers, bool nearestOnly, std::vector<RaycastHit>& out) {
    out.clear();
    Vector3 dir = direction.Normalized();
    // Written as a negated comparison so that NaN is refused along with zero and negative
    // distances.
    if (dir == Vector3::Zero() || !(maxDistance > 0.f))
        return;
    Sync();
    float length = std::min(maxDistance, kMaxQueryDistance);
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    RayCollector cb(QueryFilter{mask, hitTriggers}, origin, nearestOnly);
    world_->rayTest(from, to, cb);
    // The fraction runs from 0 to 1 along the cut length: 0.2 of a 50 unit ray is a hit at
    // distance 10.
    for (auto& [p, best] : cb.hits()) {
        RaycastHit hit;
        hit.distance = best.fraction * length;
        hit.point = origin + dir * hit.distance;
        hit.normal = best.normal;
        hit.collider = Ref<Collider>(p->collider);
        hit.triangleIndex = best.triangle;
        out.push_back(hit);
    }
    SortHits(out);
    // Even a nearest-only cast can record several colliders, when a farther one was visited before
    // a nearer one.
    if (nearestOnly && out.size() > 1)
        out.resize(1);
}

void PhysicsScene::OverlapRaw(const btConvexShape& shape, const btTransform& frame, int32_t mask,
                              bool hitTriggers, std::vector<Overlapping>& out, btCollisionObject* only) {
    out.clear();
    // The probe is a temporary object that is never added to the world; it only lends the shape
    // and its frame to the contact test.
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btConvexShape*>(&shape));
    probe.setWorldTransform(frame);

    struct Collector final : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* probe = nullptr;
        QueryFilter accept{};
        std::vector<Overlapping>* found = nullptr;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                 const btCollisionObjectWrapper* w1, int, int index1) override {
            // The probe may come as either side of a contact. The collider's index, the normal's
            // sign and the surface point all depend on which one it is.
            bool probeIsA = w0->getCollisionObject() == probe;
            const btCollisionObject* other = probeIsA ? w1->getCollisionObject() : w0->getCollisionObject();
            ColliderProxy* p = PhysicsScene::ProxyOf(other, probeIsA ? index1 : index0);
            if (p == nullptr || !accept(*p))
                return 0;
            // m_normalWorldOnB points from B towards A.
            Vector3 n = FromBt(cp.m_normalWorldOnB);
            if (!probeIsA)
                n = -n;
            Vector3 point = FromBt(probeIsA ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA());
            float d = cp.getDistance();
            // One record per collider is kept, that of the deepest point. Penetration is negative,
            // so -0.2 replaces -0.05.
            auto it = std::find_if(found->begin(), found->end(),
                                   [p](const Overlapping& o) { return o.proxy == p; });
            if (it == found->end())
                found->push_back(Overlapping{p, d, n, point});
            else if (d < it->distance)
                *it = Overlapping{p, d, n, point};
            return 0;
        }
    } cb;
    cb.probe = &probe;
    cb.accept = QueryFilter{mask, hitTriggers};
    cb.found = &out;
    if (only != nullptr)
        world_->contactPairTest(&probe, only, cb);
    else
        world_->contactTest(&probe, cb);
    // Sorting by instance id makes the order independent of how the broadphase stores its objects.
    std::sort(out.begin(), out.end(), [](const Overlapping& a, const Overlapping& b) {
        return a.proxy->collider->GetInstanceID() < b.proxy->collider->GetInstanceID();
    });
}

void PhysicsScene::StartOverlaps(const btConvexShape& shape, const btTransform& frame, int32_t mask,
                                 bool hitTriggers, std::vector<ColliderProxy*>& out,
                                 std::vector<Vector3>* normals) {
    out.clear();
    if (normals != nullptr)
        normals->clear();
    // Only "deeper than kOverlapDepth or not" matters here, so convex pairs take a distance test of
    // the shapes' cores (no penetration solver: cores that intersect are deep in any case); other
    // pairs, and the rare case the distance test gives up, take the full contact test.
    struct Visitor final : btBroadphaseAabbCallback {
        PhysicsScene* scene = nullptr;
        const btConvexShape* shape = nullptr;
        btTransform frame;
        QueryFilter accept{};
        std::vector<ColliderProxy*>* out = nullptr;
        std::vector<Vector3>* normals = nullptr;

        // 1 deep, 0 not, -1 undecided; `normal` points towards the shape, zero when unknown.
        int Deep(const btConvexShape& other, const btTransform& otherFrame, Vector3& normal) const {
            // The guess is a starting direction for the distance search. Coinciding origins would
            // make it zero, so an arbitrary axis stands in.
            btVector3 guess = otherFrame.getOrigin() - frame.getOrigin();
            if (guess.fuzzyZero())
                guess = btVector3(1, 0, 0);
            btGjkEpaSolver2::sResults r;
            normal = Vector3::Zero();
            if (btGjkEpaSolver2::Distance(shape, frame, &other, otherFrame, guess, r)) {
                normal = FromBt(r.normal);
                // The distance is measured between the cores, so both margins are taken off. Cores
                // 0.05 apart with margins of 0.04 each give -0.03, which is deep; cores 0.09 apart
                // give 0.01, which is not.
                return r.distance - shape->getMargin() - other.getMargin() <= -kOverlapDepth ? 1 : 0;
            }
            // Intersecting cores are deep without further measuring. Any other failure is left
            // undecided, and the caller falls back on the contact test.
            return r.status == btGjkEpaSolver2::sResults::Penetrating ? 1 : -1;
        }
        void Add(ColliderProxy* p, Vector3 normal) {
            out->push_back(p);
            if (normals != nullptr)
                normals->push_back(normal);
        }
        // False when the object needs the full test.
        bool Quick(btCollisionObject* object) {
            const btCollisionShape* s = object->getCollisionShape();
            const btTransform& t = object->getWorldTransform();
            if (s->isConvex()) {
                ColliderProxy* p = PhysicsScene::ProxyOf(object, -1);
                // True here means the object is finished with, not that it overlaps.
                if (p == nullptr || !accept(*p))
                    return true;
                Vector3 normal;
                int deep = Deep(*static_cast<const btConvexShape*>(s), t, normal);
                if (deep > 0)
                    Add(p, normal);
                return deep >= 0;
            }
            if (!s->isCompound())
                return false;
            const auto* compound = static_cast<const btCompoundShape*>(s);
            // Checked for all children before any is measured, since one concave child sends the
            // whole compound to the full test.
            for (int i = 0; i < compound->getNumChildShapes(); ++i)
                if (!compound->getChildShape(i)->isConvex())
                    return false;
            const size_t start = out->size();
            for (int i = 0; i < compound->getNumChildShapes(); ++i) {
                ColliderProxy* p = PhysicsScene::ProxyOf(object, i);
                if (p == nullptr || !accept(*p))
                    continue;
                Vector3 normal;
                int deep = Deep(*static_cast<const btConvexShape*>(compound->getChildShape(i)),
                                t * compound->getChildTransform(i), normal);
                if (deep < 0) {
                    // Children added so far are taken back, because the full test covers the whole
                    // object and would add them a second time. Both lists shrink together, as they
                    // are matched by index.
                    out->resize(start);
                    if (normals != nullptr)
                        normals->resize(start);
                    return false;
                }
                if (deep > 0)
                    Add(p, normal);
            }
            return true;
        }
        // Returning true lets the broadphase go on to the next object, so each path through here
        // does so.
        bool process(const btBroadphaseProxy* proxy) override {
            // The filter a contact test applies with its default groups.
            if ((proxy->m_collisionFilterGroup & btBroadphaseProxy::AllFilter) == 0 ||
                (btBroadphaseProxy::DefaultFilter & proxy->m_collisionFilterMask) == 0)
                return true;
            auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (Quick(object))
                return true;
            std::vector<Overlapping> found;
            scene->OverlapRaw(*shape, frame, accept.mask, accept.hitTriggers, found, object);
            // The contact test also reports shallower contacts, so the same depth limit is
            // applied: -0.00005 is only touching and is skipped, -0.001 is added.
            for (const Overlapping& o : found)
                if (!(o.distance > -kOverlapDepth))
                    Add(o.proxy, o.normalTowardsShape);
            return true;
        }
    } visitor;
    visitor.scene = this;
    visitor.shape = &shape;
    visitor.frame = frame;
    visitor.accept = QueryFilter{mask, hitTriggers};
    visitor.out = &out;
    visitor.normals = normals;
    btVector3 lo, hi;
    // Only objects whose boxes meet the box of the shape at its start are visited.
    shape.getAabb(frame, lo, hi);
    world_->getBroadphase()->aabbTest(lo, hi, visitor);
}

void PhysicsScene::Overlap(const btConvexShape& shape, Vector3 position, Quaternion rotation, int32_t mask,
                           bool hitTriggers, std::vector<Collider*>& out) {
    out.clear();
    Sync();
    std::vector<Overlapping> found;
    OverlapRaw(shape, ToBt(position, rotation), mask, hitTriggers, found);
    // Contacts with a gap are dropped, while an exact touch at distance 0 counts. The order by
    // instance id carries over from OverlapRaw.
    for (const Overlapping& o : found)
        if (o.distance <= 0.f)
            out.push_back(o.proxy->collider);
}

void PhysicsScene::Sweep(const btConvexShape& shape, Vector3 position, Quaternion rotation, Vector3 direction,
                         float maxDistance, int32_t mask, bool hitTriggers, bool all,
                         std::vector<RaycastHit>& out) {
    out.clear();
    Vector3 dir = direction.Normalized();
    // Zero distance is allowed here, unlike in Raycast: nothing is swept, but start overlaps can
    // still be reported when all hits are wanted.
    if (dir == Vector3::Zero() || maxDistance < 0.f)
        return;
    Sync();
    float length = std::min(maxDistance, kMaxQueryDistance);
    btTransform from = ToBt(position, rotation);
    // What the shape starts in is left out of the sweep (touching only: the sweep itself decides).
    std::vector<ColliderProxy*> excluded;
    std::vector<Vector3> normals;
    // When only the nearest hit is wanted, colliders the shape starts in are left out without
    // being reported, so their normals are not needed.
    StartOverlaps(shape, from, mask, hitTriggers, excluded, all ? &normals : nullptr);
    if (all && !excluded.empty()) {
        // Reported when the sweep goes into it, by the contact normal where the contact test gives one.
        std::vector<Overlapping> overlaps;
        OverlapRaw(shape, from, mask, hitTriggers, overlaps);
        for (size_t i = 0; i < excluded.size(); ++i) {
            ColliderProxy* p = excluded[i];
            // The normal from the distance test is the fallback for a collider the contact test
            // does not list. If that is zero as well, the dot product below is 0 and the collider
            // is not reported.
            Vector3 normal = normals[i];
            for (const Overlapping& o : overlaps)
                if (o.proxy == p)
                    normal = o.normalTowardsShape;
            // For a sweep straight down, a floor with normal (0,1,0) gives -1 and is reported. A
            // wall with normal (1,0,0) gives 0, and a surface the shape moves away from gives a
            // positive value, so neither is.
            if (Vector3::Dot(normal, dir) < kBlockingDot) {
                RaycastHit hit;
                hit.distance = 0.f;
                hit.normal = dir;
                hit.point = p->collider->ClosestPoint(position);
                hit.collider = Ref<Collider>(p->collider);
                out.push_back(hit);
            }
        }
    }
    // A sweep of zero length has nothing to cast, and only the start overlaps gathered above
    // remain.
    if (length > 0.f) {
        btTransform to = ToBt(position + dir * length, rotation);
        SweepCollector cb(QueryFilter{mask, hitTriggers}, excluded, !all);
        world_->convexSweepTest(&shape, from, to, cb, 0.f);
        for (auto& [p, best] : cb.hits()) {
            RaycastHit hit;
            hit.distance = best.fraction * length;
            hit.point = best.point;
            hit.normal = best.normal;
            hit.collider = Ref<Collider>(p->collider);
            hit.triangleIndex = best.triangle;
            out.push_back(hit);
        }
    }
    // Start overlaps and swept hits are put in one order here. No collider appears in both groups,
    // because the excluded ones were not swept.
    SortHits(out);
    if (!all && out.size() > 1)
        out.resize(1);
}

} // namespace engine::detail
