/*
 * Keeps a Bullet world in step with the engine's colliders, rigidbodies and joints, and writes
 * simulated poses back to their transforms. Most change calls only mark proxies dirty; Flush later
 * rebuilds the Bullet objects. Solid colliders attached to a rigidbody become part of its shape,
 * while triggers and unattached colliders get an object of their own. Step picks up outside
 * transform edits, feeds in queued forces and moves, runs Bullet, then writes poses back and
 * gathers contacts. A transform version saved in each proxy tells outside edits from poses already
 * handled here.
 */
#include "engine/physics/detail/PhysicsScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Transform.h"
#include "engine/core/detail/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {

// Stored as the user index of each Bullet object, these tags say which proxy type its user pointer
// holds. ProxyOf and ShouldPair cast on the strength of them, so tag and pointer must be set
// together.
constexpr int kBodyTag = 1;
constexpr int kColliderTag = 2;

// Pair rules live in the scene; Bullet asks through this.
class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const PhysicsScene& scene) : scene_(scene) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return scene_.ShouldPair(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                 static_cast<const btCollisionObject*>(p1->m_clientObject));
    }

private:
    const PhysicsScene& scene_;
};

// Friction and bounciness of each new contact point from the two colliders' materials.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
    ColliderProxy* p0 = PhysicsScene::ProxyOf(w0->getCollisionObject(), index0);
    ColliderProxy* p1 = PhysicsScene::ProxyOf(w1->getCollisionObject(), index1);
    // With no proxy on one side, the combined values Bullet has already put in the contact point
    // stay as they are.
    if (p0 == nullptr || p1 == nullptr)
        return true;
    const PhysicMaterial& m0 = p0->collider->material();
    const PhysicMaterial& m1 = p1->collider->material();
    cp.m_combinedFriction = PhysicMaterial::Combine(m0.dynamicFriction, m0.frictionCombine,
                                                    m1.dynamicFriction, m1.frictionCombine);
    cp.m_combinedRestitution =
        PhysicMaterial::Combine(m0.bounciness, m0.bounceCombine, m1.bounciness, m1.bounceCombine);
    return true;
}

// Bullet damps by v *= (1 - d)^dt; this d gives the engine's v *= 1 - drag x dt per step.
float DampingFor(float drag, float dt) {
    // Example: drag 1 at dt 0.02 gives keep 0.98 and d = 1 - 0.98^50, about 0.636; Bullet's (1 -
    // 0.636)^0.02 is then 0.98 again.
    if (drag <= 0.f || dt <= 0.f)
        return 0.f;
    float keep = 1.f - drag * dt;
    // Once drag x dt reaches 1 the velocity would flip sign, and pow would get a negative base.
    // Drag 60 at dt 0.02 gives keep -0.2, so full damping is returned and the body stops.
    if (keep <= 0.f)
        return 1.f;
    return 1.f - std::pow(keep, 1.f / dt);
}

// The result only weighs colliders against each other for the centre of mass in RebuildBody, so a
// rough value is enough for meshes.
float Volume(const ColliderGeometry& g) {
    switch (g.shape) {
    case ColliderGeometry::Shape::Box:
        return 8.f * g.halfExtents.x * g.halfExtents.y * g.halfExtents.z;
    case ColliderGeometry::Shape::Sphere:
        return 4.f / 3.f * Mathf::PI * g.radius * g.radius * g.radius;
    case ColliderGeometry::Shape::Capsule:
        // halfHeight covers the cylinder without its caps, and the two caps add up to one sphere.
        // Radius 0.5 and halfHeight 0.5 give PI x 0.25 x (1 + 0.667), about 1.31.
        return Mathf::PI * g.radius * g.radius * (2.f * g.halfHeight + 4.f / 3.f * g.radius);
    default: {
        // Meshes count with the volume of their world bounding box, not their true volume.
        Vector3 s = g.WorldBounds().size();
        return s.x * s.y * s.z;
    }
    }
}

// A mesh's position is its origin, which may lie far from its vertices, so the middle of its
// bounds stands in for the centre.
Vector3 CentreOf(const ColliderGeometry& g) {
    if (g.shape == ColliderGeometry::Shape::ConvexMesh || g.shape == ColliderGeometry::Shape::TriangleMesh)
        return g.WorldBounds().center;
    return g.position;
}

// Counts ancestors, so a root has depth 0. WriteBack sorts by it to handle parents before their
// children.
int DepthOf(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p != nullptr; p = p->parent())
        ++d;
    return d;
}

// A factor of 0 on a world axis keeps impulses and forces from changing the velocity there. Bullet
// does not apply it to velocities set directly, which is why these go through Mask first.
btVector3 LinearFactor(RigidbodyConstraints c) {
    return {HasConstraint(c, RigidbodyConstraints::FreezePositionX) ? 0.f : 1.f,
            HasConstraint(c, RigidbodyConstraints::FreezePositionY) ? 0.f : 1.f,
            HasConstraint(c, RigidbodyConstraints::FreezePositionZ) ? 0.f : 1.f};
}

btVector3 AngularFactor(RigidbodyConstraints c) {
    return {HasConstraint(c, RigidbodyConstraints::FreezeRotationX) ? 0.f : 1.f,
            HasConstraint(c, RigidbodyConstraints::FreezeRotationY) ? 0.f : 1.f,
            HasConstraint(c, RigidbodyConstraints::FreezeRotationZ) ? 0.f : 1.f};
}

Vector3 Mask(Vector3 v, const btVector3& f) {
    return {v.x * f.x(), v.y * f.y(), v.z * f.z()};
}

// The limit is on the squared distance, so 1e-10 means points, or scales, within 1e-5 of each
// other count as equal.
bool Near(Vector3 a, Vector3 b) {
    return (a - b).SqrMagnitude() <= 1e-10f;
}

// Bodies take the inertia of their bounding box, as a compound reports it, whatever their shape:
// using a lone shape directly must not change how bodies turn.
btVector3 BoundsInertia(const btCollisionShape& shape, float mass) {
    btVector3 lo, hi;
    // The identity transform gives the box along the shape's own axes, which is the frame Bullet
    // expects the inertia in.
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = (hi - lo) * btScalar(0.5);
    const btScalar lx = btScalar(2.) * half.x(), ly = btScalar(2.) * half.y(), lz = btScalar(2.) * half.z();
    // Solid box formula, m / 12 times the sum of the squares of the other two sides: mass 12 with
    // sides 1, 2, 3 gives (13, 10, 5).
    return {mass / btScalar(12.) * (ly * ly + lz * lz), mass / btScalar(12.) * (lx * lx + lz * lz),
            mass / btScalar(12.) * (lx * lx + ly * ly)};
}

constexpr int kManifoldPoolSize = 512;
constexpr int kAlgorithmPoolSize = 512;

bool IsIdentity(const btTransform& t) {
    // A rotation by nothing can be stored with w of 1 or -1. Testing only x, y and z accepts both.
    const btQuaternion q = t.getRotation();
    return t.getOrigin().length2() <= 1e-10f && btVector3(q.x(), q.y(), q.z()).length2() <= 1e-10f;
}

} // namespace

PhysicsScene::PhysicsScene() {
    // Each world starts from the project's settings; code may change them afterwards.
    const ProjectSettings& project = ProjectSettings::Current();
    gravity = project.gravity;
    for (const auto& [a, b] : project.ignoredLayerPairs)
        SetIgnoreLayers(a, b, true);
    // Bullet has one such callback for the whole process, so the function holds no scene and finds
    // everything through the objects' user pointers. It runs only for objects flagged
    // CF_CUSTOM_MATERIAL_CALLBACK.
    gContactAddedCallback = &CombineMaterials;
    // Bullet's default pools (4096 manifolds and algorithms, several MB) are touched page by page
    // when made; a scene needs far fewer, and past the pool Bullet takes the heap instead.
    btDefaultCollisionConstructionInfo configInfo;
    configInfo.m_defaultMaxPersistentManifoldPoolSize = kManifoldPoolSize;
    configInfo.m_defaultMaxCollisionAlgorithmPoolSize = kAlgorithmPoolSize;
    config_ = std::make_unique<btDefaultCollisionConfiguration>(configInfo);
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get());
    world_->setGravity(ToBt(gravity));
    // The pair cache keeps a raw pointer to the filter, and the filter a reference to this scene,
    // so the filter has to live as long as the world uses it.
    filter_ = std::make_unique<PairFilter>(*this);
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // Bounds of inactive objects are refreshed at each step too, not only those of active ones.
    world_->setForceUpdateAllAabbs(true);
}

// Constraints go before the bodies they join, and each object leaves the world before it is freed,
// since the world holds raw pointers. Clearing proxy_ matters because a component may outlive the
// scene and would otherwise keep a dangling pointer.
PhysicsScene::~PhysicsScene() {
    for (auto& j : joints_) {
        RemoveConstraint(*j);
        j->joint->proxy_ = nullptr;
    }
    joints_.clear();
    for (auto& b : bodies_) {
        if (b->body)
            world_->removeRigidBody(b->body.get());
        b->rb->proxy_ = nullptr;
    }
    for (auto& p : colliders_) {
        if (p->object)
            world_->removeCollisionObject(p->object.get());
        p->collider->proxy_ = nullptr;
    }
    bodies_.clear();
    colliders_.clear();
}

// Turns a Bullet object plus the shape index of a contact into the collider involved. The result
// can be nullptr, for a body without children or for a child unregistered since the last rebuild,
// so callers must test it.
ColliderProxy* PhysicsScene::ProxyOf(const btCollisionObject* o, int index) {
    if (o == nullptr)
        return nullptr;
    if (o->getUserIndex() == kColliderTag)
        return static_cast<ColliderProxy*>(o->getUserPointer());
    if (o->getUserIndex() == kBodyTag) {
        auto* b = static_cast<BodyProxy*>(o->getUserPointer());
        // A body with one child may use that child's shape directly, and then the index is no
        // child index (it can be -1 or a triangle number), so it is ignored.
        if (b->children.size() == 1)
            return b->children[0];
        if (index >= 0 && static_cast<size_t>(index) < b->children.size())
            return b->children[static_cast<size_t>(index)];
    }
    return nullptr;
}

// Decides whether two objects may touch at all. Bullet asks when their bounds begin to overlap and
// keeps the pair afterwards, so a change to anything read here needs the objects put back into the
// world.
bool PhysicsScene::ShouldPair(const btCollisionObject* a, const btCollisionObject* b) const {
    // Fills in who stands on one side: a body alone, or a collider with the body it is attached
    // to, if there is one. It refuses shapeless bodies, whose sphere is only a placeholder, and
    // objects without a known tag.
    auto side = [](const btCollisionObject* o, const BodyProxy*& body, const ColliderProxy*& col) {
        if (o->getUserIndex() == kBodyTag) {
            body = static_cast<const BodyProxy*>(o->getUserPointer());
            return !body->shapeless;
        }
        if (o->getUserIndex() == kColliderTag) {
            col = static_cast<const ColliderProxy*>(o->getUserPointer());
            body = col->body;
            return true;
        }
        return false;
    };
    const BodyProxy *bodyA = nullptr, *bodyB = nullptr;
    const ColliderProxy *colA = nullptr, *colB = nullptr;
    if (!side(a, bodyA, colA) || !side(b, bodyB, colB))
        return false;
    // Two objects without any body never pair, not even when one of them is a trigger.
    if (bodyA == nullptr && bodyB == nullptr)
        return false;
    // Colliders of one body ignore each other, including a trigger and the body it is attached to.
    if (bodyA == bodyB)
        return false;
    bool trigA = colA != nullptr && colA->trigger;
    bool trigB = colB != nullptr && colB->trigger;
    // Solid pairs need at least one dynamic body, so kinematic against static or kinematic is
    // dropped. Pairs with a trigger skip this test, which lets a kinematic body set off a trigger.
    if (!trigA && !trigB) {
        bool dynA = colA == nullptr && !bodyA->kinematic;
        bool dynB = colB == nullptr && !bodyB->kinematic;
        if (!dynA && !dynB)
            return false;
    }
    // A body is a single Bullet object, so it brings one bit for each layer its children use; a
    // separate collider brings just its own.
    uint32_t bitsA = colA ? (1u << colA->layer) : bodyA->layerBits;
    uint32_t bitsB = colB ? (1u << colB->layer) : bodyB->layerBits;
    // One allowed combination of layers is enough. With layers 0 and 8 on A (bits 0x101), layer 8
    // on B (0x100) and only 8-8 ignored, row 0 still lets B through and the pair is kept.
    for (int la = 0; la < 32; ++la)
        if ((bitsA >> la & 1u) != 0 && (bitsB & ~ignore_[static_cast<size_t>(la)]) != 0)
            return true;
    return false;
}

void PhysicsScene::SetIgnoreLayers(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        Log::Error("Physics.IgnoreLayerCollision: layers must be within 0..31 (got " + std::to_string(a) +
                   ", " + std::to_string(b) + ")");
        return;
    }
    // Both directions are stored because ShouldPair looks only at the rows of the first object,
    // and Bullet may pass the two in either order.
    auto set = [&](int x, int y) {
        if (ignore)
            ignore_[static_cast<size_t>(x)] |= 1u << y;
        else
            ignore_[static_cast<size_t>(x)] &= ~(1u << y);
    };
    set(a, b);
    set(b, a);
    // Pairs are filtered when they appear: put everything back so the new rule applies.
    for (auto& body : bodies_)
        body->dirty = true;
    // Children are marked too, which does no harm: RebuildStandalone clears the mark and returns
    // for them.
    for (auto& p : colliders_)
        p->shapeDirty = true;
    structureDirty_ = true;
}

bool PhysicsScene::LayersIgnored(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32)
        return false;
    return (ignore_[static_cast<size_t>(a)] >> b & 1u) != 0;
}

void PhysicsScene::Register(Collider& c) {
    if (c.proxy_ != nullptr)
        return;
    auto p = std::make_unique<ColliderProxy>();
    p->scene = this;
    p->collider = &c;
    p->layer = c.gameObject().layer();
    p->trigger = c.isTrigger();
    // The scene owns the proxy and the collider only points at it. Holding proxies by unique_ptr
    // keeps that address fixed while colliders_ grows or shrinks.
    c.proxy_ = p.get();
    colliders_.push_back(std::move(p));
    structureDirty_ = true;
}

void PhysicsScene::Unregister(Collider& c) {
    ColliderProxy* p = c.proxy_;
    if (p == nullptr)
        return;
    DropPairsOf(&c);
    if (p->body != nullptr) {
        for (auto& child : p->body->children)
            if (child == p)
                child = nullptr; // keeps the compound's indices until the rebuild
        // A trigger is no part of the body's shape, so only a solid collider forces a rebuild.
        // Until then the old compound stays usable, because the body and not the collider owns the
        // child shapes.
        if (!p->trigger) {
            p->body->dirty = true;
            structureDirty_ = true;
        }
    }
    RemoveStandalone(*p);
    c.proxy_ = nullptr;
    auto it = std::find_if(colliders_.begin(), colliders_.end(), [p](const auto& q) { return q.get() == p; });
    if (it != colliders_.end())
        colliders_.erase(it);
}

void PhysicsScene::ColliderChanged(Collider& c) {
    ColliderProxy* p = c.proxy_;
    if (p == nullptr)
        return;
    // The trigger state may have changed along with the shape, so ResolveAttachment compares it
    // again. A child is built into its body's shape and needs the whole body rebuilt; any other
    // collider needs only its own object.
    p->attachDirty = true;
    if (p->IsChild())
        p->body->dirty = true;
    else
        p->shapeDirty = true;
    structureDirty_ = true;
}

void PhysicsScene::TriggerChanged(Collider& c) {
    if (c.proxy_ == nullptr)
        return;
    // The cached trigger flag in the proxy still has its old value here; ResolveAttachment
    // replaces it at the next Flush.
    DropPairsOf(&c);
    ColliderChanged(c);
}

void PhysicsScene::Register(Rigidbody& rb) {
    if (rb.proxy_ != nullptr)
        return;
    auto b = std::make_unique<BodyProxy>();
    b->scene = this;
    b->rb = &rb;
    rb.proxy_ = b.get();
    bodies_.push_back(std::move(b));
    // The new body may be a nearer ancestor than the one a collider is attached to now, so each
    // collider looks for its body again. Joints are marked because they may connect to this body.
    for (auto& p : colliders_)
        p->attachDirty = true;
    for (auto& j : joints_)
        j->dirty = true;
    structureDirty_ = true;
}

void PhysicsScene::Unregister(Rigidbody& rb) {
    BodyProxy* b = rb.proxy_;
    if (b == nullptr)
        return;
    // The live velocity is saved in the component, where RebuildBody finds it if the body is
    // registered again. A kinematic body has no simulated velocity to keep.
    if (b->body && !b->kinematic) {
        rb.velocity_ = FromBt(b->body->getLinearVelocity());
        rb.angularVelocity_ = FromBt(b->body->getAngularVelocity());
    }
    // These links must be cut before the proxy is erased, or the colliders would point at freed
    // memory. The next Flush attaches them elsewhere or leaves them static.
    for (auto& p : colliders_)
        if (p->body == b) {
            p->body = nullptr;
            p->attachDirty = true;
            p->shapeDirty = true;
        }
    RemoveBody(*b);
    rb.proxy_ = nullptr;
    auto it = std::find_if(bodies_.begin(), bodies_.end(), [b](const auto& q) { return q.get() == b; });
    if (it != bodies_.end())
        bodies_.erase(it);
    structureDirty_ = true;
}

void PhysicsScene::BodyChanged(Rigidbody& rb) {
    if (rb.proxy_ == nullptr)
        return;
    // The body is built anew rather than patched; RebuildBody carries its velocity across.
    rb.proxy_->dirty = true;
    structureDirty_ = true;
}

void PhysicsScene::ResolveAttachment(ColliderProxy& p) {
    p.attachDirty = false;
    BodyProxy* body = nullptr;
    // The search starts at the collider's own object, and the nearest Rigidbody ends it even if
    // that one is not registered. Its null proxy_ then leaves the collider without a body instead
    // of handing it to one higher up.
    for (Transform* t = &p.collider->transform(); t != nullptr; t = t->parent())
        if (auto* rb = t->gameObject().GetComponent<Rigidbody>()) {
            body = rb->proxy_;
            break;
        }
    bool trigger = p.collider->isTrigger();
    if (body == p.body && trigger == p.trigger)
        return;
    // This must run while body and trigger still hold the old values, so that the body losing the
    // collider is rebuilt. The same test after the assignment marks the body that gains it.
    if (p.IsChild())
        p.body->dirty = true;
    if (p.body != nullptr)
        for (auto& child : p.body->children)
            if (child == &p)
                child = nullptr;
    p.body = body;
    p.trigger = trigger;
    if (p.IsChild())
        body->dirty = true;
    // Set even for a new child, because RebuildStandalone is what removes the separate object it
    // had until now.
    p.shapeDirty = true;
}

// The concave shape keeps a pointer to the triangle data handed out through triangles, so the
// caller must keep that alive as long as the shape. Scale is baked into mesh vertices, which is
// why a scale change means a new shape.
std::unique_ptr<btCollisionShape> PhysicsScene::MakeShape(const ColliderGeometry& g, bool allowConcave,
                                                          std::unique_ptr<btTriangleMesh>& triangles) {
    using Shape = ColliderGeometry::Shape;
    switch (g.shape) {
    case Shape::Box: {
        // Flat or empty boxes get a tiny thickness, since Bullet cannot work with zero extents.
        btVector3 he(std::max(g.halfExtents.x, 1e-4f), std::max(g.halfExtents.y, 1e-4f),
                     std::max(g.halfExtents.z, 1e-4f));
        auto box = std::make_unique<btBoxShape>(he);
        // The margin shrinks with the thinnest side so it never fills a small box: half extent
        // 0.05 gives 0.01, while 0.5 would give 0.1 and is capped at 0.04.
        box->setMargin(std::min(0.04f, 0.2f * std::min({he.x(), he.y(), he.z()})));
        return box;
    }
    case Shape::Sphere:
        return std::make_unique<btSphereShape>(std::max(g.radius, 1e-4f));
    case Shape::Capsule: {
        // Bullet's capsule height is the distance between the cap centres, which is twice
        // halfHeight. Any axis other than 0 and 2 means Y.
        float r = std::max(g.radius, 1e-4f), h = 2.f * g.halfHeight;
        if (g.axis == 0)
            return std::make_unique<btCapsuleShapeX>(r, h);
        if (g.axis == 2)
            return std::make_unique<btCapsuleShapeZ>(r, h);
        return std::make_unique<btCapsuleShape>(r, h);
    }
    case Shape::TriangleMesh:
        if (allowConcave && g.mesh) {
            triangles = std::make_unique<btTriangleMesh>();
            const auto& v = g.mesh->vertices;
            const auto& idx = g.mesh->indices;
            // Indices left over after the last full triangle are skipped: 7 indices give two
            // triangles.
            for (size_t t = 0; t + 2 < idx.size(); t += 3)
                triangles->addTriangle(ToBt(Vector3::Scale(v[static_cast<size_t>(idx[t])], g.scale)),
                                       ToBt(Vector3::Scale(v[static_cast<size_t>(idx[t + 1])], g.scale)),
                                       ToBt(Vector3::Scale(v[static_cast<size_t>(idx[t + 2])], g.scale)));
            return std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
        }
        // A mesh that may not be concave, or is missing, becomes a hull; a missing one ends up as
        // a single point at the origin.
        [[fallthrough]];
    case Shape::ConvexMesh: {
        auto hull = std::make_unique<btConvexHullShape>();
        if (g.mesh)
            for (const Vector3& v : g.mesh->vertices)
                hull->addPoint(ToBt(Vector3::Scale(v, g.scale)), false);
        else
            hull->addPoint(btVector3(0, 0, 0), false);
        // Points were added without updating the bounds, so they are worked out once here instead
        // of once per vertex.
        hull->recalcLocalAabb();
        hull->setMargin(0.01f);
        return hull;
    }
    }
    return std::make_unique<btSphereShape>(0.01f);
}

// Frees in the order of dependence: the object uses the shape, and the shape uses the triangles.
// With nothing built yet it does nothing.
void PhysicsScene::RemoveStandalone(ColliderProxy& p) {
    if (p.object)
        world_->removeCollisionObject(p.object.get());
    p.object.reset();
    p.shape.reset();
    p.triangles.reset();
}

void PhysicsScene::RemoveBody(BodyProxy& b) {
    // Constraints go before the bodies they hold; they come back once the body is rebuilt.
    for (auto& j : joints_)
        if (j->a == &b || j->b == &b) {
            RemoveConstraint(*j);
            j->dirty = true;
            structureDirty_ = true;
        }
    if (b.body)
        world_->removeRigidBody(b.body.get());
    // The body refers to its shape, a compound to its child shapes, and those to their triangles,
    // so they are freed in that order.
    b.body.reset();
    b.shape.reset();
    b.childShapes.clear();
    b.childTriangles.clear();
    for (ColliderProxy* p : b.children)
        if (p != nullptr)
            p->childIndex = -1;
    b.children.clear();
}

void PhysicsScene::RebuildStandalone(ColliderProxy& p) {
    RemoveStandalone(p);
    p.shapeDirty = false;
    // A collider that has become a child has lost its separate object above and needs no new one.
    if (p.IsChild())
        return;
    Collider& c = *p.collider;
    ColliderGeometry g = c.geometry();
    if (g.shape == ColliderGeometry::Shape::TriangleMesh && p.trigger)
        Log::Warning("MeshCollider on '" + c.gameObject().name() +
                         "': a concave mesh cannot be a trigger; its convex hull is used",
                     &c);
    p.shape = MakeShape(g, !p.trigger, p.triangles);
    p.object = std::make_unique<btCollisionObject>();
    p.object->setCollisionShape(p.shape.get());
    p.object->setWorldTransform(ToBt(g.position, g.rotation));
    // Without the custom material flag Bullet would not call CombineMaterials for contacts in
    // which the other object lacks it too.
    int flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (p.trigger) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        // Bullet skips a pair when both objects are inactive, so a trigger must stay awake to keep
        // noticing a sleeping body.
        p.object->setActivationState(DISABLE_DEACTIVATION);
    }
    p.object->setCollisionFlags(flags);
    p.object->setFriction(c.material().dynamicFriction);
    p.object->setRestitution(c.material().bounciness);
    p.object->setUserPointer(&p);
    p.object->setUserIndex(kColliderTag);
    Transform& t = c.transform();
    p.transformVersion = t.version();
    p.versionKnown = true;
    p.scale = t.lossyScale();
    // Group and mask are left wide open because the overlap filter replaces Bullet's own test with
    // them.
    world_->addCollisionObject(p.object.get(), btBroadphaseProxy::DefaultFilter,
                               btBroadphaseProxy::AllFilter);
}

void PhysicsScene::RebuildBody(BodyProxy& b) {
    Rigidbody& rb = *b.rb;
    // The component's stored velocities serve a first build or a body that was kinematic. A live
    // dynamic body has newer ones, which must be read before RemoveBody destroys it and while
    // b.kinematic still has the old value.
    Vector3 keepV = rb.velocity_, keepW = rb.angularVelocity_;
    if (b.body && !b.kinematic) {
        keepV = FromBt(b.body->getLinearVelocity());
        keepW = FromBt(b.body->getAngularVelocity());
    }
    RemoveBody(b);
    b.dirty = false;
    b.kinematic = rb.isKinematic();
    // The order in which children are collected becomes their index in the compound, which ProxyOf
    // later uses.
    for (auto& p : colliders_)
        if (p->body == &b && !p->trigger)
            b.children.push_back(p.get());

    Transform& t = rb.transform();
    Vector3 pos = t.position();
    Quaternion rot = t.rotation();
    Quaternion inv = Quaternion::Inverse(rot);

    std::vector<ColliderGeometry> geos;
    float totalVolume = 0.f;
    Vector3 weighted;
    b.layerBits = 0;
    for (ColliderProxy* p : b.children) {
        Transform& ct = p->collider->transform();
        geos.push_back(p->collider->geometry());
        // The floor gives flat colliders some weight and keeps the total above zero. Volumes 1 at
        // x = 0 and 3 at x = 4 put the centre at 12 / 4 = 3.
        float vol = std::max(Volume(geos.back()), 1e-9f);
        weighted += CentreOf(geos.back()) * vol;
        totalVolume += vol;
        b.layerBits |= 1u << p->layer;
        // The pose relative to the body is remembered so that PollColliderTransform can tell a
        // collider moved on its body from one merely carried along.
        p->relPosition = inv * (ct.position() - pos);
        p->relRotation = inv * ct.rotation();
        p->scale = ct.lossyScale();
        p->transformVersion = ct.version();
        p->versionKnown = true;
    }
    Vector3 com = totalVolume > 0.f ? weighted / totalVolume : pos;
    // Bullet places a body's origin at its centre of mass, the engine at the transform. The offset
    // holds no scale, so centre = position + rotation x comLocal, and each pose that crosses over
    // uses this or its reverse.
    b.comLocal = inv * (com - pos);
    btTransform frame = ToBt(com, rot);
    btTransform toBody = frame.inverse();

    b.shapeless = b.children.empty();
    if (b.shapeless) {
        // Bullet needs some shape even for a body without colliders; ShouldPair keeps this one
        // from touching anything.
        b.shape = std::make_unique<btSphereShape>(0.05f);
    } else {
        std::vector<btTransform> poses;
        for (size_t i = 0; i < b.children.size(); ++i) {
            const ColliderGeometry& g = geos[i];
            if (g.shape == ColliderGeometry::Shape::TriangleMesh && !b.kinematic)
                Log::Warning("MeshCollider on '" + b.children[i]->collider->gameObject().name() +
                                 "': a concave mesh on a dynamic body is used as its convex hull",
                             b.children[i]->collider);
            std::unique_ptr<btTriangleMesh> tri;
            b.childShapes.push_back(MakeShape(g, b.kinematic, tri));
            poses.push_back(toBody * ToBt(g.position, g.rotation));
            b.children[i]->childIndex = static_cast<int>(i);
            if (tri)
                b.childTriangles.push_back(std::move(tri));
        }
        // A lone collider at the body's frame (a primitive's centre is the centre of mass) is used
        // as it is: a compound around it costs time and drops contacts with flat floors now and then.
        if (b.childShapes.size() == 1 && IsIdentity(poses[0])) {
            // The shape moves to the body and leaves an empty slot, hence the clear.
            // childTriangles stays, because a concave shape still reads from it.
            b.shape = std::move(b.childShapes[0]);
            b.childShapes.clear();
        } else {
            // The compound does not own its children; childShapes keeps them alive beside it.
            auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
            for (size_t i = 0; i < b.childShapes.size(); ++i)
                compound->addChildShape(poses[i], b.childShapes[i].get());
            b.shape = std::move(compound);
        }
    }

    float mass = b.kinematic ? 0.f : rb.mass();
    btVector3 inertia(0, 0, 0);
    if (!b.kinematic) {
        // With no collider there are no bounds to use, so a fixed 0.1 x mass lets torque turn the
        // body: mass 2 gives 0.2 on each axis.
        if (b.shapeless)
            inertia = btVector3(1, 1, 1) * (0.1f * mass);
        else
            inertia = BoundsInertia(*b.shape, mass);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.shape.get(), inertia);
    info.m_startWorldTransform = frame;
    info.m_linearSleepingThreshold = 0.1f;
    info.m_angularSleepingThreshold = 0.1f;
    b.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *b.body;
    // Without this flag addRigidBody would overwrite the body's gravity with the world's, and
    // useGravity would have no effect.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    int flags = body.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (b.kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setActivationState(DISABLE_DEACTIVATION);
    }
    body.setCollisionFlags(flags);
    body.setUserPointer(&b);
    body.setUserIndex(kBodyTag);
    body.setLinearFactor(LinearFactor(rb.constraints()));
    body.setAngularFactor(AngularFactor(rb.constraints()));
    body.setGravity(rb.useGravity() ? ToBt(gravity) : btVector3(0, 0, 0));
    if (!b.kinematic) {
        // Constraints may have changed since the velocity was saved, so frozen axes are zeroed
        // here.
        body.setLinearVelocity(ToBt(Mask(keepV, body.getLinearFactor())));
        body.setAngularVelocity(ToBt(Mask(keepW, body.getAngularFactor())));
    }
    world_->addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // The pose just built in counts as seen, or TeleportIfMoved would take it for a move.
    b.transformVersion = t.version();
    b.depth = DepthOf(t);
    // Attached triggers pair by the body's kind: put them back too.
    for (auto& p : colliders_)
        if (p->body == &b && p->trigger)
            p->shapeDirty = true;
}

// The order of passes matters: attachments decide the children that bodies collect, RebuildBody
// marks attached triggers for the pass after it, and joints come last because they need finished
// bodies.
void PhysicsScene::Flush() {
    if (!structureDirty_)
        return;
    structureDirty_ = false;
    for (auto& p : colliders_)
        if (p->attachDirty)
            ResolveAttachment(*p);
    for (auto& b : bodies_)
        if (b->dirty)
            RebuildBody(*b);
    for (auto& p : colliders_)
        if (p->shapeDirty)
            RebuildStandalone(*p);
    for (auto& j : joints_)
        if (j->dirty)
            RebuildJoint(*j);
    // Rebuilding a body sets the flag again through RemoveBody, but the joints it marked have just
    // been dealt with.
    structureDirty_ = false;
}

void PhysicsScene::TeleportIfMoved(BodyProxy& b) {
    if (!b.body)
        return;
    Transform& t = b.rb->transform();
    uint32_t v = t.version();
    if (v == b.transformVersion)
        return;
    b.transformVersion = v;
    Vector3 pos = t.position();
    Quaternion rot = t.rotation();
    btTransform frame = ToBt(pos + rot * b.comLocal, rot);
    b.body->setWorldTransform(frame);
    // Both transforms are set so the jump is not read as motion; Bullet derives a kinematic body's
    // velocity from the difference between them.
    b.body->setInterpolationWorldTransform(frame);
    if (!b.kinematic)
        b.body->activate(true);
    // Queries made before the next step already find the body at its new place.
    world_->updateSingleAabb(b.body.get());
}

void PhysicsScene::PollLayersAndTransforms() {
    for (auto& p : colliders_) {
        int layer = p->collider->gameObject().layer();
        if (layer == p->layer)
            continue;
        p->layer = layer;
        if (p->IsChild())
            p->body->dirty = true;
        else
            p->shapeDirty = true;
        structureDirty_ = true;
    }
    // Rebuilds come first so that bodies are placed with their current centre of mass. Colliders
    // are polled after the bodies have moved, and the second Flush applies what that poll marked.
    Flush();
    for (auto& b : bodies_)
        TeleportIfMoved(*b);
    for (auto& p : colliders_)
        PollColliderTransform(*p);
    Flush();
}

void PhysicsScene::PollColliderTransform(ColliderProxy& p) {
    Transform& t = p.collider->transform();
    uint32_t v = t.version();
    if (p.versionKnown && v == p.transformVersion)
        return;
    p.transformVersion = v;
    p.versionKnown = true;
    if (p.IsChild()) {
        Transform& bt = p.body->rb->transform();
        // Moving a whole hierarchy changes the collider's version but not its pose against the
        // body, so no rebuild follows. Only a relative move, a turn or a new scale does that.
        Quaternion inv = Quaternion::Inverse(bt.rotation());
        Vector3 relPos = inv * (t.position() - bt.position());
        Quaternion relRot = inv * t.rotation();
        if (!Near(relPos, p.relPosition) || !(relRot == p.relRotation) || !Near(t.lossyScale(), p.scale)) {
            p.body->dirty = true;
            structureDirty_ = true;
        }
    } else if (p.object) {
        if (!Near(t.lossyScale(), p.scale)) {
            p.shapeDirty = true;
            structureDirty_ = true;
            return;
        }
        // A move or turn alone keeps the shape; the pose comes from the geometry, which is what
        // the object was built with.
        ColliderGeometry g = p.collider->geometry();
        p.object->setWorldTransform(ToBt(g.position, g.rotation));
        world_->updateSingleAabb(p.object.get());
    }
}

void PhysicsScene::Sync() {
    Flush();
    // No pose or layer changed anywhere since the last poll: nothing to pick up.
    detail::World* world = detail::CurrentWorld();
    // Read before polling, so an edit made during the poll still differs from the stored count and
    // is picked up next time. Without a world there is no count, and each call polls.
    const uint64_t edits = world != nullptr ? world->sceneEdits : 0;
    if (world != nullptr && edits == polledEdits_ && !structureDirty_)
        return;
    PollLayersAndTransforms();
    polledEdits_ = world != nullptr ? edits : ~uint64_t{0};
}

// Brings a single body up to date without polling the rest. polledEdits_ is left alone for that
// reason: the next Sync must still look at the others.
void PhysicsScene::SyncBody(BodyProxy& b) {
    Flush();
    if (detail::World* world = detail::CurrentWorld(); world != nullptr && world->sceneEdits == polledEdits_)
        return; // nothing moved since the last poll
    TeleportIfMoved(b);
    // Its own colliders moved against it change its shape (and centre of mass) now, not at the step.
    for (ColliderProxy* p : b.children)
        if (p != nullptr)
            PollColliderTransform(*p);
    Flush();
}

void PhysicsScene::Step(float dt) {
    if (dt <= 0.f)
        return;
    lastDt_ = dt;
    Sync();
    for (auto& bp : bodies_) {
        BodyProxy& b = *bp;
        if (!b.body)
            continue;
        btRigidBody& body = *b.body;
        Rigidbody& rb = *b.rb;
        b.kinematicMoved = false;
        b.dynamicMoved = false;
        if (b.kinematic) {
            // The interpolation transform still holds the pose from before this step's move. Going
            // from 1.0 to 1.1 at dt 0.02 gives a velocity of 5.
            btVector3 before = body.getInterpolationWorldTransform().getOrigin();
            if (b.hasMovePosition || b.hasMoveRotation) {
                Transform& t = rb.transform();
                // When only one of position and rotation was asked for, the transform supplies the
                // other.
                Vector3 pos = b.hasMovePosition ? b.movePosition : t.position();
                Quaternion rot = b.hasMoveRotation ? b.moveRotation.Normalized() : t.rotation();
                // Only the world transform moves: Bullet derives the push velocity from the change.
                body.setWorldTransform(ToBt(pos + rot * b.comLocal, rot));
                b.kinematicMoved = true;
            }
            b.preStepVelocity = FromBt((body.getWorldTransform().getOrigin() - before) / dt);
        } else {
            btVector3 lf = body.getLinearFactor(), af = body.getAngularFactor();
            Vector3 v = FromBt(body.getLinearVelocity()) + b.deltaV;
            Vector3 w = FromBt(body.getAngularVelocity()) + b.deltaW;
            bool push = b.deltaV != Vector3::Zero() || b.deltaW != Vector3::Zero() ||
                        b.force != Vector3::Zero() || b.torque != Vector3::Zero();
            if (b.force != Vector3::Zero())
                body.applyCentralForce(ToBt(b.force));
            if (b.torque != Vector3::Zero())
                body.applyTorque(ToBt(b.torque));
            // Read again at each step, so changes to gravity, useGravity or drag work without a
            // rebuild.
            body.setGravity(rb.useGravity() ? ToBt(gravity) : btVector3(0, 0, 0));
            body.setDamping(DampingFor(rb.drag(), dt), DampingFor(rb.angularDrag(), dt));
            if (b.hasMoveRotation) {
                btTransform frame = body.getWorldTransform();
                Quaternion oldRot = FromBt(frame.getRotation());
                // The turn goes around the transform's position, not the centre of mass, so that
                // position is recovered first and the centre is then swung around it. The rotation
                // is applied at once, before the step.
                Vector3 tpos = FromBt(frame.getOrigin()) - oldRot * b.comLocal;
                Quaternion rot = b.moveRotation.Normalized();
                btTransform moved = ToBt(tpos + rot * b.comLocal, rot);
                body.setWorldTransform(moved);
                body.setInterpolationWorldTransform(moved);
                b.dynamicMoved = true;
                push = true;
            }
            if (b.hasMovePosition) {
                btTransform frame = body.getWorldTransform();
                Vector3 tpos = FromBt(frame.getOrigin()) - FromBt(frame.getRotation()) * b.comLocal;
                b.velocityBeforeMove = Mask(v, lf);
                // A position move becomes extra velocity for this one step, so the body can hit
                // things on its way. A target 0.1 away at dt 0.02 adds 5, which WriteBack takes
                // out again.
                b.moveVelocity = Mask((b.movePosition - tpos) / dt, lf);
                v += b.moveVelocity;
                b.dynamicMoved = true;
                push = true;
            } else {
                b.moveVelocity = Vector3::Zero();
            }
            body.setLinearVelocity(ToBt(Mask(v, lf)));
            body.setAngularVelocity(ToBt(Mask(w, af)));
            // Only an actual push wakes the body. Waking it at each step would never let a resting
            // body sleep.
            if (push)
                body.activate(true);
            b.preStepVelocity = Mask(v, lf);
        }
        // Forces, velocity changes and moves last for one step and must be requested again for the
        // next.
        b.force = b.torque = b.deltaV = b.deltaW = Vector3::Zero();
        b.hasMovePosition = b.hasMoveRotation = false;
    }
    // Zero substeps makes Bullet advance once by exactly dt, with no time carried over to a later
    // call.
    world_->stepSimulation(dt, 0, dt);
    WriteBack(dt);
    GatherContacts();
}

void PhysicsScene::WriteBack(float dt) {
    std::vector<BodyProxy*>& order = writeOrder_;
    order.clear();
    for (auto& b : bodies_)
        if (b->body)
            order.push_back(b.get());
    // Parents first, so that a child body's pose is not moved again by its parent's.
    auto shallower = [](const BodyProxy* a, const BodyProxy* b) { return a->depth < b->depth; };
    if (!std::is_sorted(order.begin(), order.end(), shallower))
        std::stable_sort(order.begin(), order.end(), shallower);
    for (BodyProxy* bp : order) {
        BodyProxy& b = *bp;
        btRigidBody& body = *b.body;
        Rigidbody& rb = *b.rb;
        if (b.kinematic) {
            // A kinematic body that was not asked to move keeps the transform the engine gave it.
            if (!b.kinematicMoved)
                continue;
        } else {
            if (b.moveVelocity != Vector3::Zero()) {
                // Keep what gravity and contacts did to the body's own velocity, not the move.
                btVector3 lf = body.getLinearFactor();
                // The share of velocity that survives damping over this step, needed to compare
                // like with like below.
                float keep = std::pow(1.f - body.getLinearDamping(), dt);
                Vector3 g = rb.useGravity() ? Mask(gravity * dt, lf) : Vector3::Zero();
                Vector3 predicted = (b.velocityBeforeMove + b.moveVelocity + g) * keep;
                // The change is what acted beyond gravity, damping and the move. With own velocity
                // 2 and move 5, undamped and without gravity, 7 is predicted; if a wall leaves 0
                // the change is -7 and own becomes max(0, 2 - 7) = 0. Left at 7, own stays 2.
                Vector3 change = FromBt(body.getLinearVelocity()) - predicted;
                Vector3 own = (b.velocityBeforeMove + g) * keep;
                // Contacts may only slow the body's own motion (never turn the move into a bounce).
                for (int i = 0; i < 3; ++i)
                    if (own[i] * change[i] < 0.f)
                        own[i] = own[i] > 0.f ? std::max(0.f, own[i] + change[i])
                                              : std::min(0.f, own[i] + change[i]);
                body.setLinearVelocity(ToBt(Mask(own, lf)));
                b.moveVelocity = Vector3::Zero();
            }
            btVector3 w = body.getAngularVelocity();
            float limit = std::max(0.f, rb.maxAngularVelocity());
            // The limit is never below zero, so the length is positive whenever the division runs.
            if (w.length() > limit)
                body.setAngularVelocity(w * (limit / w.length()));
            // A sleeping body has not moved, so its transform is left untouched, unless a
            // requested move still has to be written.
            if (body.getActivationState() == ISLAND_SLEEPING && !b.dynamicMoved)
                continue;
        }
        const btTransform& frame = body.getWorldTransform();
        Quaternion rot = FromBt(frame.getRotation()).Normalized();
        Vector3 pos = FromBt(frame.getOrigin()) - rot * b.comLocal;
        Transform& t = rb.transform();
        t.SetPositionAndRotation(pos, rot);
        // Records this write as already known; otherwise the next sync would take it for an
        // outside edit, teleport the body and wake it.
        b.transformVersion = t.version();
    }
}

} // namespace engine::detail
