#include "engine/core/GameObject.h"
#include "engine/core/Script.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsScene.h"

namespace engine::detail {

namespace {

// Solid contacts count within this gap, like the mobile engine's default contact offset.
constexpr float kContactOffset = 0.01f;

enum class Phase { Enter, Stay, Exit };

struct PendingEvent {
    Phase phase;
    ContactPair pair;
};

const char* NameOf(bool trigger, Phase phase) {
    if (trigger)
        return phase == Phase::Enter ? "OnTriggerEnter"
                                     : (phase == Phase::Stay ? "OnTriggerStay" : "OnTriggerExit");
    return phase == Phase::Enter ? "OnCollisionEnter"
                                 : (phase == Phase::Stay ? "OnCollisionStay" : "OnCollisionExit");
}

bool InWorld(const Ref<Collider>& c) {
    return c && c->IsInPhysicsWorld();
}

// Raises one side of a pair: `self` receives, `other` is what it touched.
void Deliver(Phase phase, const ContactPair& pair, bool selfIsA) {
    const Ref<Collider>& self = selfIsA ? pair.a : pair.b;
    const Ref<Collider>& other = selfIsA ? pair.b : pair.a;
    if (!InWorld(self) || !InWorld(other))
        return;
    Ref<GameObject> own(&self->gameObject());
    Ref<GameObject> bodyObject;
    if (Rigidbody* rb = self->attachedRigidbody(); rb != nullptr && &rb->gameObject() != own.Get())
        bodyObject = Ref<GameObject>(&rb->gameObject());
    const char* name = NameOf(pair.trigger, phase);

    std::function<void(Script&)> call;
    Collision collision;
    if (pair.trigger) {
        call = [&](Script& s) {
            if (!other)
                return;
            if (phase == Phase::Enter)
                s.OnTriggerEnter(*other);
            else if (phase == Phase::Stay)
                s.OnTriggerStay(*other);
            else
                s.OnTriggerExit(*other);
        };
    } else {
        std::vector<ContactPoint> contacts;
        contacts.reserve(pair.points.size());
        for (const auto& p : pair.points)
            contacts.push_back(
                {p.point, selfIsA ? p.normalTowardsA : -p.normalTowardsA, p.separation, self, other});
        Vector3 selfV = selfIsA ? pair.velocityA : pair.velocityB;
        Vector3 otherV = selfIsA ? pair.velocityB : pair.velocityA;
        collision = Collision(other, Ref<Rigidbody>(other->attachedRigidbody()), std::move(contacts),
                              otherV - selfV, selfIsA ? pair.impulseOnA : -pair.impulseOnA);
        call = [&](Script& s) {
            if (phase == Phase::Enter)
                s.OnCollisionEnter(collision);
            else if (phase == Phase::Stay)
                s.OnCollisionStay(collision);
            else
                s.OnCollisionExit(collision);
        };
    }
    if (own)
        Script::SendToScripts(*own, name, call);
    if (bodyObject && InWorld(other))
        Script::SendToScripts(*bodyObject, name, call);
}

Vector3 VelocityOf(const ColliderProxy& p) {
    return p.body ? p.body->preStepVelocity : Vector3::Zero();
}

} // namespace

void PhysicsScene::GatherContacts() {
    gathered_.clear();
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            ColliderProxy* p0 = ProxyOf(o0, pt.m_index0);
            ColliderProxy* p1 = ProxyOf(o1, pt.m_index1);
            if (p0 == nullptr || p1 == nullptr || p0 == p1)
                continue;
            if (p0->body != nullptr && p0->body == p1->body)
                continue;
            bool trigger = p0->trigger || p1->trigger;
            if (pt.getDistance() > (trigger ? 0.f : kContactOffset))
                continue;
            if (LayersIgnored(p0->layer, p1->layer))
                continue;
            if (trigger) {
                if (p0->body == nullptr && p1->body == nullptr)
                    continue;
            } else {
                bool dyn0 = p0->body != nullptr && !p0->body->kinematic;
                bool dyn1 = p1->body != nullptr && !p1->body->kinematic;
                if (!dyn0 && !dyn1)
                    continue;
            }
            Collider* c0 = p0->collider;
            Collider* c1 = p1->collider;
            bool swap = c1->GetInstanceID() < c0->GetInstanceID();
            PairKey key = swap ? PairKey{c1->GetInstanceID(), c0->GetInstanceID()}
                               : PairKey{c0->GetInstanceID(), c1->GetInstanceID()};
            auto [it, inserted] = gathered_.try_emplace(key);
            ContactPair& pair = it->second;
            if (inserted) {
                pair.a = Ref<Collider>(swap ? c1 : c0);
                pair.b = Ref<Collider>(swap ? c0 : c1);
                pair.trigger = trigger;
                pair.velocityA = VelocityOf(swap ? *p1 : *p0);
                pair.velocityB = VelocityOf(swap ? *p0 : *p1);
            }
            // Bullet's normal points from body1 towards body0.
            Vector3 n = FromBt(pt.m_normalWorldOnB);
            if (swap)
                n = -n;
            Vector3 point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
            pair.points.push_back({point, n, pt.getDistance()});
            pair.impulseOnA += n * pt.getAppliedImpulse();
        }
    }
}

void PhysicsScene::DropPairsOf(const Collider* c) {
    int32_t id = c->GetInstanceID();
    for (auto* map : {&pairs_, &gathered_})
        for (auto it = map->begin(); it != map->end();)
            it = (it->first.first == id || it->first.second == id) ? map->erase(it) : std::next(it);
}

void PhysicsScene::DispatchContacts() {
    std::vector<PendingEvent> events;
    for (const auto& [key, pair] : pairs_)
        if (gathered_.find(key) == gathered_.end())
            events.push_back({Phase::Exit, pair});
    for (const auto& [key, pair] : gathered_) {
        auto old = pairs_.find(key);
        events.push_back(
            {old != pairs_.end() && old->second.trigger == pair.trigger ? Phase::Stay : Phase::Enter, pair});
    }
    pairs_ = std::move(gathered_);
    gathered_.clear();
    for (const PendingEvent& e : events) {
        Deliver(e.phase, e.pair, true);
        Deliver(e.phase, e.pair, false);
    }
}

} // namespace engine::detail
