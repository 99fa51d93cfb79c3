// Physics step cost as the number of moving bodies grows, through our layer and on bare Bullet with
// the same scene, so that the layer's overhead reads as the ratio of the two timings.

#include "bench/BenchMap.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RandomGenerator.h"
#include "engine/core/Script.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using engine::Quaternion;
using engine::Vector3;

// Drives the same crowd of capsules through the same map twice, once with engine components and
// once with Bullet objects held by BareScene. Both sides take their start state from Spawns and
// their velocity from DriveVelocity, with time computed as a step count times kStep. Each runs its
// warm-up steps, clears its callback count and then times single steps. A change to the driving,
// wrapping, shapes or friction on one side has to be made on the other, or the two timings stop
// being comparable.
constexpr float kStep = 0.02f;
using bench::Block;
using bench::MapBlocks;
using bench::kFloorLength;
using bench::kFloorWidth;
// Runners wrap 2 units short of the floor's end, so they don't run off it.
constexpr float kWrapZ = kFloorLength * 0.5f - 2.f;
constexpr float kRadius = 0.4f;
constexpr float kHeight = 1.8f;
constexpr float kSpawnY = 1.f;
constexpr float kSway = 2.f;
// Bullet multiplies the two frictions; this gives our layer's averaged 0.6.
const float kBareFriction = std::sqrt(0.6f);
constexpr int kWarmUpSteps = 50;

struct Spawn {
    Vector3 position;
    float speed;
    float phase;
};

// Bodies on a jittered grid over the floor, with their own speeds so that they catch each other up.
std::vector<Spawn> Spawns(int count) {
    // The fixed seed gives both benchmarks identical spawns for the same count.
    engine::RandomGenerator random(7);
    std::vector<Spawn> spawns;
    const int columns = 10;
    // Rounds up, so a partly filled last row still gets its space: 20 bodies make 2 rows, 21 make
    // 3.
    const int rows = (count + columns - 1) / columns;
    const float rowGap = (2.f * kWrapZ - 4.f) / static_cast<float>(rows);
    for (int i = 0; i < count; ++i) {
        // Columns run from -8.1 to 8.1. Jitter can bring neighbours in a row no closer than 1.8 -
        // 0.6 = 1.2, more than the capsule's 0.8 width, so they don't start overlapped.
        const float x = -8.1f + 1.8f * static_cast<float>(i % columns) + random.Range(-0.3f, 0.3f);
        const float z = -kWrapZ + 2.f + rowGap * (static_cast<float>(i / columns) + random.Range(0.f, 0.5f));
        // Braced initialisers are evaluated left to right, so speed is drawn before phase and the
        // random sequence is well defined.
        spawns.push_back({{x, kSpawnY, z}, random.Range(4.f, 8.f), random.Range(0.f, 6.28f)});
    }
    return spawns;
}

// Forward speed plus a sideways sway that takes bodies around walls; vertical motion is physics'.
Vector3 DriveVelocity(const Spawn& s, float vy, float time) {
    // The sway velocity peaks at 2 and repeats about every 4.2 seconds, which moves an
    // unobstructed body about 1.33 to either side of its path.
    return {kSway * std::sin(s.phase + 1.5f * time), vy, s.speed};
}

// Runs forward, wraps to the start at the end of the map and counts its contact callbacks.
class Runner : public engine::Script {
public:
    // The benchmark fills these fields after AddComponent and before the first frame. The pointers
    // are not owned, and FixedUpdate and Count use them without a null check.
    Spawn spawn{};
    engine::Rigidbody* body = nullptr;
    int* steps = nullptr;
    long* callbacks = nullptr;

    void FixedUpdate() override {
        const Vector3 p = body->position();
        // Only the position is reset; x carries over, and so does the vertical speed, which the
        // next line reads back.
        if (p.z > kWrapZ)
            body->SetPosition({p.x, kSpawnY, -kWrapZ});
        body->SetVelocity(DriveVelocity(spawn, body->velocity().y, static_cast<float>(*steps) * kStep));
    }
    void OnCollisionEnter(const engine::Collision& c) override { Count(c); }
    void OnCollisionStay(const engine::Collision& c) override { Count(c); }

private:
    void Count(const engine::Collision& c) {
        ++*callbacks;
        // Makes the contact count a used result, so the compiler can't drop the read.
        benchmark::DoNotOptimize(c.contactCount());
    }
};

// Counts fixed steps before the runners' FixedUpdate reads the time.
class StepCounter : public engine::Script {
public:
    int* steps = nullptr;
    void FixedUpdate() override { ++*steps; }
};

void BM_PhysicsStep_Layer(benchmark::State& state) {
    engine::EngineOptions options;
    options.frameDelta = kStep; // one fixed step per frame
    engine::Engine engine(options);
    engine.AddSystem(std::make_unique<engine::PhysicsWorld>());
    int steps = 0;
    long callbacks = 0;
    // The counter goes up before runners are driven, so the first step uses time 0.02, as in
    // BareScene::Step.
    engine::GameObject::Create("Clock")->AddComponent<StepCounter>()->steps = &steps;
    for (const Block& b : MapBlocks(false)) {
        engine::GameObject* go = engine::GameObject::Create("Block");
        go->transform().SetPositionAndRotation(b.center, b.rotation);
        go->AddComponent<engine::BoxCollider>()->SetSize(b.size);
    }
    for (const Spawn& s : Spawns(static_cast<int>(state.range(0)))) {
        engine::GameObject* go = engine::GameObject::Create("Runner");
        go->transform().SetPosition(s.position);
        auto* capsule = go->AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(kRadius);
        capsule->SetHeight(kHeight);
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
        // Starts the body at its driven velocity for time zero, as the BareScene constructor does.
        rb->SetVelocity(DriveVelocity(s, 0.f, 0.f));
        auto* runner = go->AddComponent<Runner>();
        runner->spawn = s;
        runner->body = rb;
        runner->steps = &steps;
        runner->callbacks = &callbacks;
    }
    engine.RunFrames(kWarmUpSteps);
    // Drops the contacts counted during warm-up, so the average below covers timed steps only.
    callbacks = 0;
    for (auto _ : state)
        engine.Step();
    state.counters["callbacks/step"] =
        benchmark::Counter(static_cast<double>(callbacks), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PhysicsStep_Layer)->Arg(20)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

// The same scene straight on Bullet: driving, stepping, reading poses back and routing contacts to
// the bodies, done the plain way.
class BareScene {
public:
    explicit BareScene(int count)
        : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_),
          capsule_(kRadius, kHeight - 2.f * kRadius) {
        world_.setGravity(btVector3(0.f, -9.81f, 0.f));
        for (const Block& b : MapBlocks(false)) {
            // Bullet boxes take half extents, hence the 0.5.
            auto shape = std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f);
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(shape.get());
            object->setWorldTransform(
                btTransform(btQuaternion(b.rotation.x, b.rotation.y, b.rotation.z, b.rotation.w),
                            btVector3(b.center.x, b.center.y, b.center.z)));
            object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            object->setFriction(kBareFriction);
            // The world keeps plain pointers; statics_ and shapes_ own the objects and must keep
            // them alive while they are registered.
            world_.addCollisionObject(object.get());
            shapes_.push_back(std::move(shape));
            statics_.push_back(std::move(object));
        }
        btVector3 inertia;
        capsule_.calculateLocalInertia(1.f, inertia);
        // Sized once, before addresses are taken: each body's user pointer refers to its element,
        // so growing this vector later would leave those pointers dangling.
        runners_.resize(static_cast<size_t>(count));
        const std::vector<Spawn> spawns = Spawns(count);
        for (size_t i = 0; i < spawns.size(); ++i) {
            Runner& r = runners_[i];
            r.spawn = spawns[i];
            const Vector3& p = r.spawn.position;
            // With no motion state, poses are read from and written to the body itself.
            btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, &capsule_, inertia);
            info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
            info.m_linearSleepingThreshold = 0.1f;
            info.m_angularSleepingThreshold = 0.1f;
            info.m_friction = kBareFriction;
            r.body = std::make_unique<btRigidBody>(info);
            // A zero angular factor stops contacts from turning the capsule, the counterpart of
            // FreezeRotation.
            r.body->setAngularFactor(btVector3(0.f, 0.f, 0.f));
            // Marks the body as a runner for RouteContacts; static blocks keep a null user
            // pointer.
            r.body->setUserPointer(&r);
            const Vector3 v = DriveVelocity(r.spawn, 0.f, 0.f);
            r.body->setLinearVelocity(btVector3(v.x, v.y, v.z));
            world_.addRigidBody(r.body.get());
        }
        poses_.resize(runners_.size());
    }

    // Members are destroyed in reverse order, so bodies and statics go before world_. They are
    // taken out here so that the world's destructor doesn't reach freed objects.
    ~BareScene() {
        for (Runner& r : runners_)
            world_.removeRigidBody(r.body.get());
        for (auto& o : statics_)
            world_.removeCollisionObject(o.get());
    }

    void Step() {
        const float time = static_cast<float>(++steps_) * kStep;
        for (Runner& r : runners_) {
            btRigidBody& body = *r.body;
            if (body.getWorldTransform().getOrigin().z() > kWrapZ) {
                btTransform t = body.getWorldTransform();
                t.setOrigin(btVector3(t.getOrigin().x(), kSpawnY, -kWrapZ));
                body.setWorldTransform(t);
                // Moves the interpolation pose along with the real one, so the body keeps no trace
                // of its place before the wrap.
                body.setInterpolationWorldTransform(t);
            }
            const Vector3 v = DriveVelocity(r.spawn, body.getLinearVelocity().y(), time);
            body.setLinearVelocity(btVector3(v.x, v.y, v.z));
            // A sleeping body would not be moved by its new velocity, so each one is woken before
            // the step.
            body.activate(true);
        }
        // Zero substeps makes Bullet advance by the whole 0.02 in one step, without accumulating
        // time.
        world_.stepSimulation(kStep, 0, kStep);
        // Copies every pose out, so the timing includes the read-back.
        for (size_t i = 0; i < runners_.size(); ++i)
            poses_[i] = runners_[i].body->getWorldTransform();
        RouteContacts();
    }

    long callbacks = 0;

private:
    struct Runner {
        Spawn spawn{};
        std::unique_ptr<btRigidBody> body;
    };

    // A touching pair is reported to each runner in it, like our layer's Stay callbacks.
    void RouteContacts() {
        const int manifolds = dispatcher_.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
            int touching = 0;
            // A manifold can exist with no points or with points still slightly apart, so only
            // points within 0.01 count as touching.
            for (int j = 0; j < m->getNumContacts(); ++j)
                if (m->getContactPoint(j).getDistance() <= 0.01f)
                    ++touching;
            if (touching == 0)
                continue;
            // Two touching runners add 2 callbacks, a runner against a block adds 1. The number of
            // points doesn't matter.
            for (const btCollisionObject* o : {m->getBody0(), m->getBody1()})
                if (o->getUserPointer() != nullptr) {
                    ++callbacks;
                    benchmark::DoNotOptimize(touching);
                }
        }
    }

    // Declaration order matters: the dispatcher takes the configuration's address, and the world
    // takes those of all four members above it, so they must be built first and destroyed last.
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    btCapsuleShape capsule_;
    std::vector<std::unique_ptr<btBoxShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> statics_;
    std::vector<Runner> runners_;
    std::vector<btTransform> poses_;
    int steps_ = 0;
};

void BM_PhysicsStep_Bullet(benchmark::State& state) {
    BareScene scene(static_cast<int>(state.range(0)));
    for (int i = 0; i < kWarmUpSteps; ++i)
        scene.Step();
    scene.callbacks = 0;
    for (auto _ : state)
        scene.Step();
    // kAvgIterations divides the total by the iterations, giving callbacks per step to check
    // against the layer's figure.
    state.counters["callbacks/step"] =
        benchmark::Counter(static_cast<double>(scene.callbacks), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PhysicsStep_Bullet)->Arg(20)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

} // namespace
