/*
 * Turns the contact points Bullet holds after a step into one entry per collider pair, and turns
 * the difference between two successive pair lists into Enter, Stay and Exit callbacks.
 * GatherContacts fills gathered_ with entries keyed by instance ids and a sorted order list.
 * DispatchContacts walks that list beside pairs_, the pairs of the previous dispatch, settles each
 * phase, swaps the two buffers and only then calls scripts. DropPairsOf marks entries in both
 * buffers, so the next phase decision gives them no callback.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Script.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsScene.h"

#include <algorithm>
#include <cstdint>

namespace engine::detail {

// Refills a collision in place: a dispatch keeps one and reuses its buffers for every delivery.
struct CollisionFill {
    template <class T> static void SetRef(Ref<T>& ref, T* object) {
        if (ref.Get() != object)
            ref = Ref<T>(object);
    }
    // A pair is stored from A's point of view. For a receiver on side B the normals and the
    // impulse are negated and the velocities change places. With A moving at (2,0,0) and B at
    // rest, A sees a relative velocity of (-2,0,0) and B sees (2,0,0).
    static void Fill(Collision& c, const ContactPair& pair, bool selfIsA, Collider* self, Collider* other) {
        SetRef(c.collider_, other);
        SetRef(c.rigidbody_, other->attachedRigidbody());
        // The elements of an earlier delivery survive the resize, so the loop overwrites them in
        // place instead of appending.
        c.contacts_.resize(pair.points.size());
        for (size_t i = 0; i < pair.points.size(); ++i) {
            const ContactPair::Point& p = pair.points[i];
            ContactPoint& cp = c.contacts_[i];
            cp.point = p.point;
            cp.normal = selfIsA ? p.normalTowardsA : -p.normalTowardsA;
            cp.separation = p.separation;
            SetRef(cp.thisCollider, self);
            SetRef(cp.otherCollider, other);
        }
        Vector3 selfV = selfIsA ? pair.velocityA : pair.velocityB;
        Vector3 otherV = selfIsA ? pair.velocityB : pair.velocityA;
        c.relativeVelocity_ = otherV - selfV;
        c.impulse_ = selfIsA ? pair.impulseOnA : -pair.impulseOnA;
    }
};

namespace {

// Solid contacts count within this gap, like the mobile engine's default contact offset.
constexpr float kContactOffset = 0.01f;

const char* NameOf(bool trigger, ContactPhase phase) {
    if (trigger)
        return phase == ContactPhase::Enter
                   ? "OnTriggerEnter"
                   : (phase == ContactPhase::Stay ? "OnTriggerStay" : "OnTriggerExit");
    return phase == ContactPhase::Enter
               ? "OnCollisionEnter"
               : (phase == ContactPhase::Stay ? "OnCollisionStay" : "OnCollisionExit");
}

bool InWorld(const Ref<Collider>& c) {
    return c && c->IsInPhysicsWorld();
}

// Raises one side of a pair: `self` receives, `other` is what it touched. `collision` is the
// dispatch's scratch collision.
void Deliver(ContactPhase phase, const ContactPair& pair, bool selfIsA, Collision& collision) {
    const Ref<Collider>& selfRef = selfIsA ? pair.a : pair.b;
    const Ref<Collider>& other = selfIsA ? pair.b : pair.a;
    // Callbacks raised earlier in the same dispatch may have taken either collider out of the
    // world, so this is tested per side and applies to Exit too.
    if (!InWorld(selfRef) || !InWorld(other))
        return;
    Collider* self = selfRef.Get();
    GameObject& own = self->gameObject();
    Ref<GameObject> bodyObject;
    // The body's object is addressed separately only when it is not the collider's own object;
    // otherwise its scripts would get the same callback twice.
    if (Rigidbody* rb = self->attachedRigidbody(); rb != nullptr && &rb->gameObject() != &own)
        bodyObject = Ref<GameObject>(&rb->gameObject());
    const char* name = NameOf(pair.trigger, phase);

    auto send = [&](auto&& call) {
        Script::SendToScripts(own, name, call);
        if (bodyObject && InWorld(other))
            Script::SendToScripts(*bodyObject, name, call);
    };
    if (pair.trigger) {
        // One send can reach several scripts, and an earlier one may have destroyed the other
        // collider, hence the test inside the call.
        send([&](Script& s) {
            if (!other)
                return;
            if (phase == ContactPhase::Enter)
                s.OnTriggerEnter(*other);
            else if (phase == ContactPhase::Stay)
                s.OnTriggerStay(*other);
            else
                s.OnTriggerExit(*other);
        });
    } else {
        // Filled for the first receiving script only: most static sides have none.
        bool filled = false;
        send([&](Script& s) {
            if (!filled) {
                CollisionFill::Fill(collision, pair, selfIsA, self, other.Get());
                filled = true;
            }
            if (phase == ContactPhase::Enter)
                s.OnCollisionEnter(collision);
            else if (phase == ContactPhase::Stay)
                s.OnCollisionStay(collision);
            else
                s.OnCollisionExit(collision);
        });
    }
}

// A collider without a body counts as standing still.
Vector3 VelocityOf(const ColliderProxy& p) {
    return p.body ? p.body->preStepVelocity : Vector3::Zero();
}

// The next entry of `buffer`, reset; old entries keep their point buffers.
ContactPair& NextEntry(ContactPairBuffer& buffer) {
    // `used` is the live count; entries past it are leftovers kept for their storage. Points and
    // impulse accumulate later, so they must start empty here, while ids, refs, trigger flag and
    // velocities are left to the caller.
    if (buffer.used == buffer.entries.size())
        buffer.entries.emplace_back();
    ContactPair& pair = buffer.entries[buffer.used++];
    pair.points.clear();
    pair.impulseOnA = Vector3::Zero();
    pair.phase = ContactPhase::None;
    pair.dropped = false;
    return pair;
}

// Must order pairs exactly as the sort in GatherContacts does, or the merge in DispatchContacts
// would miss matches: (3,9) comes before (4,5), which comes before (4,7).
bool KeyLess(const ContactPair& x, const ContactPair& y) {
    return x.idA != y.idA ? x.idA < y.idA : x.idB < y.idB;
}

} // namespace

void PhysicsScene::GatherContacts() {
    ContactPairBuffer& g = gathered_;
    g.used = 0;
    // Points of a pair come in runs (one manifold each); a run starts a new entry, and entries of
    // the same pair are merged below in the order they were found.
    size_t current = SIZE_MAX;
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // Looked up per point, not per manifold: a compound object holds several colliders,
            // and the index of the point tells which child was hit.
            ColliderProxy* p0 = ProxyOf(o0, pt.m_index0);
            ColliderProxy* p1 = ProxyOf(o1, pt.m_index1);
            if (p0 == nullptr || p1 == nullptr || p0 == p1)
                continue;
            if (p0->body != nullptr && p0->body == p1->body)
                continue;
            bool trigger = p0->trigger || p1->trigger;
            // A solid pair counts while still slightly apart, a trigger pair only from touching
            // on: a gap of 0.005 passes for solids and is skipped for triggers.
            if (pt.getDistance() > (trigger ? 0.f : kContactOffset))
                continue;
            if (LayersIgnored(p0->layer, p1->layer))
                continue;
            if (trigger) {
                // A trigger pair needs a body on at least one side, and a kinematic one is enough.
                // A solid pair needs a body that is not kinematic.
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
            const int32_t id0 = c0->GetInstanceID(), id1 = c1->GetInstanceID();
            // The smaller id becomes A, so a pair has the same key whichever way round Bullet
            // lists it. With id0 = 12 and id1 = 7, A is collider 7 and B is collider 12.
            bool swap = id1 < id0;
            const int32_t idA = swap ? id1 : id0, idB = swap ? id0 : id1;
            if (current == SIZE_MAX || g.entries[current].idA != idA || g.entries[current].idB != idB) {
                current = g.used;
                ContactPair& pair = NextEntry(g);
                pair.idA = idA;
                pair.idB = idB;
                CollisionFill::SetRef(pair.a, swap ? c1 : c0);
                CollisionFill::SetRef(pair.b, swap ? c0 : c1);
                pair.trigger = trigger;
                pair.velocityA = VelocityOf(swap ? *p1 : *p0);
                pair.velocityB = VelocityOf(swap ? *p0 : *p1);
            }
            ContactPair& pair = g.entries[current];
            // Bullet's normal points from body1 towards body0.
            Vector3 n = FromBt(pt.m_normalWorldOnB);
            // Without a swap A is on body0 and the normal already points towards A; after a swap
            // it has to be turned round.
            if (swap)
                n = -n;
            Vector3 point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
            const float impulse = pt.getAppliedImpulse();
            pair.points.push_back({point, n, pt.getDistance(), impulse});
            pair.impulseOnA += n * impulse;
        }
    }

    pairOrder_.clear();
    for (size_t i = 0; i < g.used; ++i)
        pairOrder_.push_back({g.entries[i].idA, g.entries[i].idB, static_cast<uint32_t>(i)});
    // The index is the last key because std::sort is not stable, and runs of one pair must stay in
    // the order they were found.
    std::sort(pairOrder_.begin(), pairOrder_.end(), [](const PairOrder& x, const PairOrder& y) {
        if (x.idA != y.idA)
            return x.idA < y.idA;
        if (x.idB != y.idB)
            return x.idB < y.idB;
        return x.index < y.index;
    });
    g.order.clear();
    for (size_t k = 0; k < pairOrder_.size(); ++k) {
        const PairOrder& o = pairOrder_[k];
        // Runs 0:(3,9), 1:(4,5), 2:(3,9) sort to 0, 2, 1. Run 2 hands its points and impulse to
        // entry 0, and the order list becomes 0, 1, so entry 2 is never delivered by itself.
        if (k > 0 && o.idA == pairOrder_[k - 1].idA && o.idB == pairOrder_[k - 1].idB) {
            // A later run of the same pair: its points follow the earlier ones.
            ContactPair& into = g.entries[g.order.back()];
            for (const ContactPair::Point& p : g.entries[o.index].points) {
                into.points.push_back(p);
                into.impulseOnA += p.normalTowardsA * p.impulse;
            }
            continue;
        }
        g.order.push_back(o.index);
    }
}

void PhysicsScene::DropPairsOf(const Collider* c) {
    int32_t id = c->GetInstanceID();
    // Entries are marked and not erased, because the order lists, and a dispatch that may be
    // running, refer to them by index.
    for (ContactPairBuffer* buffer : {&pairs_, &gathered_})
        for (size_t i = 0; i < buffer->used; ++i) {
            ContactPair& pair = buffer->entries[i];
            if (pair.idA == id || pair.idB == id)
                pair.dropped = true;
        }
}

void PhysicsScene::DispatchContacts() {
    // Every phase is decided before any callback runs: callbacks may drop pairs.
    ContactPairBuffer& before = pairs_;
    ContactPairBuffer& now = gathered_;
    size_t k = 0;
    // Both lists are sorted, so one pass compares them. If the earlier pairs are (1,2) and (3,4)
    // and the new ones (3,4) and (5,6), the phases are Exit for (1,2), Stay for (3,4) and Enter
    // for (5,6).
    for (uint32_t i : now.order) {
        ContactPair& pair = now.entries[i];
        while (k < before.order.size() && KeyLess(before.entries[before.order[k]], pair)) {
            ContactPair& old = before.entries[before.order[k++]];
            old.phase = old.dropped ? ContactPhase::None : ContactPhase::Exit;
        }
        bool stay = false;
        // The loop above has passed all smaller keys, so an old key that is not greater is equal.
        if (k < before.order.size() && !KeyLess(pair, before.entries[before.order[k]])) {
            ContactPair& old = before.entries[before.order[k++]];
            // A pair that was dropped, or that changed between solid and trigger, starts again
            // with Enter. Its old entry is silenced, so no Exit is raised for it.
            stay = !old.dropped && old.trigger == pair.trigger;
            old.phase = ContactPhase::None;
        }
        pair.phase = pair.dropped ? ContactPhase::None : (stay ? ContactPhase::Stay : ContactPhase::Enter);
    }
    for (; k < before.order.size(); ++k) {
        ContactPair& old = before.entries[before.order[k]];
        old.phase = old.dropped ? ContactPhase::None : ContactPhase::Exit;
    }
    // Dropped pairs were never delivered and do not carry over.
    std::swap(pairs_, gathered_);

    Collision scratch;
    // After the swap gathered_ holds the earlier pairs and pairs_ the current ones, so Exit
    // callbacks go out before Enter and Stay.
    for (ContactPairBuffer* buffer : {&gathered_, &pairs_})
        for (uint32_t i : buffer->order) {
            const ContactPair& pair = buffer->entries[i];
            if (pair.phase == ContactPhase::None)
                continue;
            Deliver(pair.phase, pair, true, scratch);
            Deliver(pair.phase, pair, false, scratch);
        }
}

} // namespace engine::detail
