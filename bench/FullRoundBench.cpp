// Frame cost of a round's worth of bots: capsule bodies steered by navigation agents over a map of
// floor, walls, ramps and crates, each probing the ground with a ray and the way ahead with a
// sphere cast every step and counting its contact callbacks, as the game's racers, police and
// crowd do. One fixed step per frame; the cost should grow linearly with the number of bots.

#include "bench/BenchMap.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSourceBox.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using engine::Vector3;

constexpr float kStep = 0.02f;
constexpr float kRadius = 0.4f;
constexpr float kHeight = 1.8f;
constexpr float kProbeRadius = 0.3f;
constexpr float kProbeLength = 2.f;
// Must stay equal to kRepathSteps times kStep (50 x 0.02 = 1 second), or the staggered start no
// longer spreads evenly over the interval.
constexpr float kRepathEvery = 1.f;
constexpr int kRepathSteps = 50;
// One full repath interval, so every racer's timer has run out once before timing starts.
constexpr int kWarmUpFrames = 50;

// What the bots saw, summed over the timed frames.
struct Tally {
    // Counts callbacks, not contact points.
    long contacts = 0;
    long grounded = 0;
    long obstacles = 0;
};

// A racer: its agent plans and steers, the body moves by velocity, the agent follows the body.
class Racer : public engine::Script {
public:
    float timer = 0.f;
    // Owned by the benchmark; it must be set before the first step, as FixedUpdate and the contact
    // callbacks use it unchecked.
    Tally* tally = nullptr;

    // The body and the agent must already be on the object, which is why the benchmark adds this
    // script last.
    void Awake() override {
        body_ = GetComponent<engine::Rigidbody>();
        agent_ = GetComponent<engine::NavMeshAgent>();
    }
    void FixedUpdate() override {
        engine::Rigidbody* body = body_.Get();
        engine::NavMeshAgent* agent = agent_.Get();
        timer -= kStep;
        if (timer <= 0.f) {
            // Adding the interval instead of restarting it keeps the overshoot, so racers hold
            // their places in the stagger: -0.01 becomes 0.99.
            timer += kRepathEvery;
            // Both numbers are drawn before the mesh test, so a racer off the mesh uses up as many
            // draws as one on it. Targets keep 1 unit from the side edges and 2 from the ends.
            const float x = (engine::Random::Value() - 0.5f) * (bench::kFloorWidth - 2.f);
            const float z = (engine::Random::Value() - 0.5f) * (bench::kFloorLength - 4.f);
            if (agent->isOnNavMesh())
                agent->SetDestination({x, 0.f, z});
        }
        const Vector3 p = body->position();
        engine::RaycastHit hit;
        // Starts 0.3 above the body's position and reaches 0.6, so it finds ground down to 0.3
        // below the position.
        if (engine::Physics::Raycast(p + Vector3(0.f, 0.3f, 0.f), Vector3::Down(), hit, 0.6f))
            ++tally->grounded;
        Vector3 ahead = agent->desiredVelocity();
        ahead.y = 0.f;
        // Skips speeds up to 0.01, for which there is no useful direction to normalise.
        if (ahead.SqrMagnitude() > 1e-4f) {
            ahead = ahead.Normalized();
            // The sphere's centre starts 0.4 + 0.3 + 0.05 = 0.75 ahead at mid-height, which leaves
            // a gap of 0.05 to the racer's own capsule.
            const Vector3 from = p + Vector3(0.f, 0.9f, 0.f) + ahead * (kRadius + kProbeRadius + 0.05f);
            if (engine::Physics::SphereCast(from, kProbeRadius, ahead, hit, kProbeLength))
                ++tally->obstacles;
        }
        const Vector3 v = agent->desiredVelocity();
        // The agent sets the horizontal speed; the vertical one is kept from the body, so gravity
        // and ramps go on acting.
        body->SetVelocity({v.x, body->velocity().y, v.z});
        // With the agent's own position updates switched off, this is what keeps it where the body
        // is.
        agent->SetNextPosition(p);
    }
    void OnCollisionEnter(const engine::Collision& c) override { Count(c); }
    // Stay counts as well as enter, so a lasting touch adds to the tally for as long as it is
    // reported.
    void OnCollisionStay(const engine::Collision& c) override { Count(c); }

private:
    void Count(const engine::Collision& c) {
        ++tally->contacts;
        benchmark::DoNotOptimize(c.contactCount());
    }

    engine::Ref<engine::Rigidbody> body_;
    engine::Ref<engine::NavMeshAgent> agent_;
};

void BuildMap(engine::NavMeshSurface& surface) {
    for (const bench::Block& b : bench::MapBlocks(true)) {
        engine::GameObject* go = engine::GameObject::Create("Block");
        go->transform().SetParent(&surface.transform());
        go->transform().SetPositionAndRotation(b.center, b.rotation);
        // Collider and navigation source share one size, so that bodies meet the same walls the
        // agents plan around.
        go->AddComponent<engine::BoxCollider>()->SetSize(b.size);
        go->AddComponent<engine::NavMeshSourceBox>()->SetSize(b.size);
    }
}

void BM_FullRoundBots(benchmark::State& state) {
    engine::EngineOptions options;
    options.frameDelta = kStep; // one fixed step per frame
    options.seed = 1;
    engine::Engine engine(options);
    engine.AddSystem(std::make_unique<engine::PhysicsWorld>());
    auto* nav = engine.AddSystem(std::make_unique<engine::NavigationSystem>());
    auto* surface = engine::GameObject::Create("Map")->AddComponent<engine::NavMeshSurface>();
    BuildMap(*surface);
    surface->BuildNavMesh();
    // Runs ahead of the agents' creation, since isOnNavMesh() is read right after each one is
    // added.
    nav->Flush();

    Tally tally;
    const int count = static_cast<int>(state.range(0));
    const int columns = 8;
    // Rounds up so that a part-filled row counts: 20 racers in 8 columns take 3 rows, 190 / 3 =
    // 63.3 apart, centred at z = -63.3, 0 and 63.3.
    const int rows = (count + columns - 1) / columns;
    const float rowGap = (bench::kFloorLength - 10.f) / static_cast<float>(rows);
    int placed = 0;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* go = engine::GameObject::Create("Racer");
        go->transform().SetPosition(
            {-7.f + 2.f * static_cast<float>(i % columns), 0.02f,
             -bench::kFloorLength * 0.5f + 5.f + rowGap * (static_cast<float>(i / columns) + 0.5f)});
        auto* capsule = go->AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(kRadius);
        capsule->SetHeight(kHeight);
        capsule->SetCenter({0.f, 0.9f, 0.f});
        // Keeps the capsules upright when they bump into things.
        go->AddComponent<engine::Rigidbody>()->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
        auto* agent = go->AddComponent<engine::NavMeshAgent>();
        agent->SetRadius(kRadius);
        agent->SetSpeed(6.f);
        // The racer moves the body by velocity; an agent writing the transform too would compete
        // with it.
        agent->SetUpdatePosition(false);
        agent->SetUpdateRotation(false);
        placed += agent->isOnNavMesh() ? 1 : 0;
        auto* racer = go->AddComponent<Racer>();
        // Spreads the first repath over 50 steps: 300 racers make 6 a step instead of 300 at once.
        racer->timer = static_cast<float>(i % kRepathSteps) * kStep;
        racer->tally = &tally;
    }
    engine.RunFrames(kWarmUpFrames);
    // Drops the warm-up's counts; the racers' pointers stay good because the object is overwritten
    // in place.
    tally = {};
    for (auto _ : state)
        engine.Step();
    state.counters["placed"] = placed;
    // kAvgIterations divides the sum by the number of iterations, here the timed frames.
    state.counters["contacts/frame"] =
        benchmark::Counter(static_cast<double>(tally.contacts), benchmark::Counter::kAvgIterations);
    state.counters["grounded/frame"] =
        benchmark::Counter(static_cast<double>(tally.grounded), benchmark::Counter::kAvgIterations);
    state.counters["obstacles/frame"] =
        benchmark::Counter(static_cast<double>(tally.obstacles), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FullRoundBots)->Arg(20)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

} // namespace
