#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/detail/PhysicsScene.h"

#include <algorithm>
#include <functional>
#include <map>

namespace engine::detail {

namespace {

constexpr float kMaxQueryDistance = 100000.f;
// Sweeps that start this deep or deeper in a collider start overlapping it; shallower is touching.
constexpr float kOverlapDepth = 1e-4f;
// An overlap blocks a sweep when the direction goes into it at least this much.
constexpr float kBlockingDot = -0.05f;

struct Best {
    float fraction = 2.f;
    Vector3 normal;
    Vector3 point;
    int triangle = -1;
};

void SortHits(std::vector<RaycastHit>& hits) {
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance)
            return a.distance < b.distance;
        return a.collider->GetInstanceID() < b.collider->GetInstanceID();
    });
}

// Records per collider the nearest hit Bullet reports along a ray.
class RayCollector final : public btCollisionWorld::RayResultCallback {
public:
    RayCollector(std::function<bool(const ColliderProxy&)> accept, Vector3 origin, bool nearestOnly)
        : accept_(std::move(accept)), origin_(origin), nearestOnly_(nearestOnly) {
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderProxy* p = PhysicsScene::ProxyOf(r.m_collisionObject, index);
        if (p == nullptr || !accept_(*p))
            return m_closestHitFraction;
        auto inside = insideCache_.find(p);
        if (inside == insideCache_.end())
            inside = insideCache_.emplace(p, p->collider->geometry().Contains(origin_)).first;
        if (inside->second)
            return m_closestHitFraction; // rays never hit the collider they start in
        Best& best = best_[p];
        if (r.m_hitFraction < best.fraction) {
            best.fraction = r.m_hitFraction;
            btVector3 n = normalInWorldSpace
                              ? r.m_hitNormalLocal
                              : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            best.normal = FromBt(n).Normalized();
            best.triangle = p->object && r.m_collisionObject->getCollisionShape()->isConcave() ? index : -1;
        }
        if (nearestOnly_)
            m_closestHitFraction = std::min(m_closestHitFraction, r.m_hitFraction);
        return m_closestHitFraction;
    }
    std::map<ColliderProxy*, Best>& hits() { return best_; }

private:
    std::function<bool(const ColliderProxy&)> accept_;
    Vector3 origin_;
    bool nearestOnly_;
    std::map<ColliderProxy*, bool> insideCache_;
    std::map<ColliderProxy*, Best> best_;
};

// Records per collider the nearest hit of a convex sweep, skipping excluded colliders.
class SweepCollector final : public btCollisionWorld::ConvexResultCallback {
public:
    SweepCollector(std::function<bool(const ColliderProxy&)> accept,
                   const std::vector<ColliderProxy*>& excluded, bool nearestOnly)
        : accept_(std::move(accept)), excluded_(excluded), nearestOnly_(nearestOnly) {}
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderProxy* p = PhysicsScene::ProxyOf(r.m_hitCollisionObject, index);
        if (p == nullptr || !accept_(*p) ||
            std::find(excluded_.begin(), excluded_.end(), p) != excluded_.end())
            return m_closestHitFraction;
        Best& best = best_[p];
        if (r.m_hitFraction < best.fraction) {
            best.fraction = r.m_hitFraction;
            btVector3 n = normalInWorldSpace
                              ? r.m_hitNormalLocal
                              : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            best.normal = FromBt(n).Normalized();
            best.point = FromBt(r.m_hitPointLocal);
            best.triangle =
                p->object && r.m_hitCollisionObject->getCollisionShape()->isConcave() ? index : -1;
        }
        if (nearestOnly_)
            m_closestHitFraction = std::min(m_closestHitFraction, r.m_hitFraction);
        return m_closestHitFraction;
    }
    std::map<ColliderProxy*, Best>& hits() { return best_; }

private:
    std::function<bool(const ColliderProxy&)> accept_;
    const std::vector<ColliderProxy*>& excluded_;
    bool nearestOnly_;
    std::map<ColliderProxy*, Best> best_;
};

} // namespace

bool PhysicsScene::Accept(const ColliderProxy& p, int32_t mask, bool hitTriggers) const {
    if (p.trigger && !hitTriggers)
        return false;
    return (static_cast<uint32_t>(mask) >> p.layer & 1u) != 0;
}

void PhysicsScene::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int32_t mask,
                           bool hitTriggers, bool nearestOnly, std::vector<RaycastHit>& out) {
    out.clear();
    Vector3 dir = direction.Normalized();
    if (dir == Vector3::Zero() || !(maxDistance > 0.f))
        return;
    Sync();
    float length = std::min(maxDistance, kMaxQueryDistance);
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    RayCollector cb([&](const ColliderProxy& p) { return Accept(p, mask, hitTriggers); }, origin,
                    nearestOnly);
    world_->rayTest(from, to, cb);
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
    if (nearestOnly && out.size() > 1)
        out.resize(1);
}

void PhysicsScene::OverlapRaw(const btConvexShape& shape, const btTransform& frame, int32_t mask,
                              bool hitTriggers, std::vector<Overlapping>& out) {
    out.clear();
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btConvexShape*>(&shape));
    probe.setWorldTransform(frame);

    struct Collector final : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* probe = nullptr;
        std::function<bool(const ColliderProxy&)> accept;
        std::map<ColliderProxy*, Overlapping> found;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                 const btCollisionObjectWrapper* w1, int, int index1) override {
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
            auto it = found.find(p);
            if (it == found.end())
                found.emplace(p, Overlapping{p, d, n, point});
            else if (d < it->second.distance)
                it->second = Overlapping{p, d, n, point};
            return 0;
        }
    } cb;
    cb.probe = &probe;
    cb.accept = [&](const ColliderProxy& p) { return Accept(p, mask, hitTriggers); };
    world_->contactTest(&probe, cb);
    for (auto& [p, o] : cb.found)
        out.push_back(o);
    std::sort(out.begin(), out.end(), [](const Overlapping& a, const Overlapping& b) {
        return a.proxy->collider->GetInstanceID() < b.proxy->collider->GetInstanceID();
    });
}

void PhysicsScene::Overlap(const btConvexShape& shape, Vector3 position, Quaternion rotation, int32_t mask,
                           bool hitTriggers, std::vector<Collider*>& out) {
    out.clear();
    Sync();
    std::vector<Overlapping> found;
    OverlapRaw(shape, ToBt(position, rotation), mask, hitTriggers, found);
    for (const Overlapping& o : found)
        if (o.distance <= 0.f)
            out.push_back(o.proxy->collider);
}

void PhysicsScene::Sweep(const btConvexShape& shape, Vector3 position, Quaternion rotation, Vector3 direction,
                         float maxDistance, int32_t mask, bool hitTriggers, bool all,
                         std::vector<RaycastHit>& out) {
    out.clear();
    Vector3 dir = direction.Normalized();
    if (dir == Vector3::Zero() || maxDistance < 0.f)
        return;
    Sync();
    float length = std::min(maxDistance, kMaxQueryDistance);
    btTransform from = ToBt(position, rotation);
    std::vector<Overlapping> overlaps;
    OverlapRaw(shape, from, mask, hitTriggers, overlaps);
    std::vector<ColliderProxy*> excluded;
    for (const Overlapping& o : overlaps) {
        if (o.distance > -kOverlapDepth)
            continue; // touching only: the sweep itself decides
        excluded.push_back(o.proxy);
        if (all && Vector3::Dot(o.normalTowardsShape, dir) < kBlockingDot) {
            RaycastHit hit;
            hit.distance = 0.f;
            hit.normal = dir;
            hit.point = o.proxy->collider->ClosestPoint(position);
            hit.collider = Ref<Collider>(o.proxy->collider);
            out.push_back(hit);
        }
    }
    if (length > 0.f) {
        btTransform to = ToBt(position + dir * length, rotation);
        SweepCollector cb([&](const ColliderProxy& p) { return Accept(p, mask, hitTriggers); }, excluded,
                          !all);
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
    SortHits(out);
    if (!all && out.size() > 1)
        out.resize(1);
}

} // namespace engine::detail
