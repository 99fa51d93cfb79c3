#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/detail/BodyProxy.h"
#include "engine/physics/detail/Bullet.h"
#include "engine/physics/detail/ColliderProxy.h"
#include "engine/physics/detail/ContactPair.h"
#include "engine/physics/detail/JointProxy.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace engine {
class Collider;
class Joint;
class Rigidbody;
} // namespace engine

namespace engine::detail {

// The Bullet world and everything registered in it. Owned by PhysicsWorld.
class PhysicsScene {
public:
    PhysicsScene();
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    // A collider became active and enabled.
    void Register(Collider& c);
    // A collider left (disabled, deactivated or destroyed); its pairs end without Exit.
    void Unregister(Collider& c);
    // A collider's shape or material changed.
    void ColliderChanged(Collider& c);
    // A collider's trigger flag changed.
    void TriggerChanged(Collider& c);
    // A body became active.
    void Register(Rigidbody& rb);
    // A body left; its colliders become static or join a body above.
    void Unregister(Rigidbody& rb);
    // Mass, kinematic flag or constraints changed.
    void BodyChanged(Rigidbody& rb);
    // A joint became active.
    void Register(Joint& j);
    // A joint left.
    void Unregister(Joint& j);
    // A joint's settings changed.
    void JointChanged(Joint& j);

    // Rebuilds what changed and pushes transforms moved by code.
    void Sync();
    // What one body's setters need: pending rebuilds and that body's own moved transforms.
    void SyncBody(BodyProxy& b);
    // One fixed step, contacts gathered.
    void Step(float dt);
    // Raises the callbacks of the last step.
    void DispatchContacts();

    // World gravity.
    Vector3 gravity{0.f, -9.81f, 0.f};
    // Whether UseGlobal queries report triggers.
    bool queriesHitTriggers = true;
    // Collision matrix.
    void SetIgnoreLayers(int a, int b, bool ignore);
    // True when layers a and b ignore each other.
    bool LayersIgnored(int a, int b) const;

    // Ray cast; see Physics.h for the rules.
    void Raycast(Vector3 origin, Vector3 direction, float maxDistance, int32_t mask, bool hitTriggers,
                 bool nearestOnly, std::vector<RaycastHit>& out);
    // Convex sweep; see Physics.h for the rules.
    void Sweep(const btConvexShape& shape, Vector3 position, Quaternion rotation, Vector3 direction,
               float maxDistance, int32_t mask, bool hitTriggers, bool all, std::vector<RaycastHit>& out);
    // Colliders overlapping a convex shape.
    void Overlap(const btConvexShape& shape, Vector3 position, Quaternion rotation, int32_t mask,
                 bool hitTriggers, std::vector<Collider*>& out);

    // Pushes a body's transform into the world when code moved it.
    void TeleportIfMoved(BodyProxy& b);
    // Length of the last fixed step.
    float lastDt() const { return lastDt_; }

    // Whether two world objects may touch at all (bodies, triggers, layers).
    bool ShouldPair(const btCollisionObject* a, const btCollisionObject* b) const;
    // The collider behind a world object (and a compound child index).
    static ColliderProxy* ProxyOf(const btCollisionObject* o, int index);

private:
    struct Overlapping {
        ColliderProxy* proxy;
        float distance;
        Vector3 normalTowardsShape;
        Vector3 point;
    };
    void Flush();
    void PollLayersAndTransforms();
    void PollColliderTransform(ColliderProxy& p);
    void ResolveAttachment(ColliderProxy& p);
    void RebuildStandalone(ColliderProxy& p);
    void RebuildBody(BodyProxy& b);
    void RemoveStandalone(ColliderProxy& p);
    void RemoveBody(BodyProxy& b);
    void RebuildJoint(JointProxy& j);
    void RemoveConstraint(JointProxy& j);
    void DropPairsOf(const Collider* c);
    void GatherContacts();
    void WriteBack(float dt);
    bool Accept(const ColliderProxy& p, int32_t mask, bool hitTriggers) const;
    // Every collider the shape touches or overlaps (only `only` when given), by instance id.
    void OverlapRaw(const btConvexShape& shape, const btTransform& frame, int32_t mask, bool hitTriggers,
                    std::vector<Overlapping>& out, btCollisionObject* only = nullptr);
    // The colliders the shape overlaps deeper than touching, in no order; with `normals`, each one's
    // normal towards the shape where a distance test gave one (zero otherwise).
    void StartOverlaps(const btConvexShape& shape, const btTransform& frame, int32_t mask, bool hitTriggers,
                       std::vector<ColliderProxy*>& out, std::vector<Vector3>* normals = nullptr);
    std::unique_ptr<btCollisionShape> MakeShape(const ColliderGeometry& g, bool allowConcave,
                                                std::unique_ptr<btTriangleMesh>& triangles);

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;

    std::vector<std::unique_ptr<ColliderProxy>> colliders_; // registration order
    std::vector<std::unique_ptr<BodyProxy>> bodies_;        // registration order
    std::vector<std::unique_ptr<JointProxy>> joints_;       // registration order
    bool structureDirty_ = false;
    std::array<uint32_t, 32> ignore_{};
    float lastDt_ = 0.02f;
    uint64_t polledEdits_ = ~uint64_t{0}; // the world's scene edit count at the last poll
    std::vector<BodyProxy*> writeOrder_;  // scratch of WriteBack

    ContactPairBuffer pairs_;    // pairs whose Enter was raised
    ContactPairBuffer gathered_; // found by the last step, not yet dispatched
    struct PairOrder {
        int32_t idA, idB;
        uint32_t index;
    };
    std::vector<PairOrder> pairOrder_; // scratch of GatherContacts
};

} // namespace engine::detail
