// Frame cost of bot-like bodies: capsules running over a box floor, each steering by velocity and
// probing ahead with a sphere cast every fixed step, as the game's bots do.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using engine::Vector3;

// Builds a floor and a crowd of capsule bodies, then times single engine steps over them. On a
// fixed step BotRunner picks a heading from its position, writes that into its Rigidbody's
// velocity and may cast a sphere the same way; PhysicsWorld then moves the body. The benchmark
// arguments set how many bots are made and whether they cast, so two runs that differ only in the
// second argument isolate the casts.
constexpr float kFloorHalf = 60.f;
constexpr float kTurnZ = 50.f; // bots turn back before the floor's end
constexpr float kSpeed = 4.f;
constexpr float kProbeRadius = 0.4f;
constexpr float kProbeLength = 2.f;
constexpr int kColumns = 16;
constexpr float kSpacing = 2.5f;

class BotRunner : public engine::Script {
public:
    void Awake() override { body_ = GetComponent<engine::Rigidbody>(); }
    bool probe = true;
    void FixedUpdate() override {
        engine::Rigidbody* body = body_.Get();
        const Vector3 p = transform().position();
        // Between the two limits the heading is left alone, so a bot past z = 50 keeps going back
        // until it passes -50.
        if (p.z > kTurnZ)
            heading_ = -1.f;
        else if (p.z < -kTurnZ)
            heading_ = 1.f;
        // Keeping the current y velocity lets gravity and floor contact act; writing zero there
        // would cancel falling on every step.
        body->SetVelocity({0.f, body->velocity().y, heading_ * kSpeed});
        engine::RaycastHit hit;
        // The cast starts at mid-capsule, 0.9 above the bot's origin, so it runs clear of the
        // floor. With probe false the && skips it.
        if (probe && engine::Physics::SphereCast(p + Vector3(0.f, 0.9f, 0.f), kProbeRadius,
                                                 {0.f, 0.f, heading_}, hit, kProbeLength))
            ++probeHits;
    }
    int probeHits = 0;

private:
    engine::Ref<engine::Rigidbody> body_;
    float heading_ = 1.f;
};

void BM_BotBodiesFrame(benchmark::State& state) {
    engine::Engine engine;
    engine.AddSystem(std::make_unique<engine::PhysicsWorld>());

    engine::GameObject* floor = engine::GameObject::Create("Floor");
    floor->transform().SetPosition({0.f, -0.5f, 0.f});
    floor->AddComponent<engine::BoxCollider>()->SetSize({2.f * kFloorHalf, 1.f, 2.f * kFloorHalf});

    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        engine::GameObject* bot = engine::GameObject::Create("Bot");
        // Centres the grid roughly on the origin: column 0 gives x = -20 and column 15 gives 17.5.
        const float x = (static_cast<float>(i % kColumns) - kColumns * 0.5f) * kSpacing;
        const float z = (static_cast<float>(i / kColumns) - 5.f) * kSpacing;
        // The floor's top is at y = 0 and the capsule's bottom at its origin, so bots drop 0.05.
        bot->transform().SetPosition({x, 0.05f, z});
        auto* capsule = bot->AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(0.4f);
        capsule->SetHeight(1.8f);
        capsule->SetCenter({0.f, 0.9f, 0.f});
        bot->AddComponent<engine::Rigidbody>()->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
        // Added after the Rigidbody, which Awake looks up.
        bot->AddComponent<BotRunner>()->probe = state.range(1) != 0;
    }
    engine.RunFrames(30); // land and settle before timing

    for (auto _ : state)
        engine.Step();
    state.counters["bodies"] = static_cast<double>(count);
    state.SetItemsProcessed(state.iterations() * count);
}
// Second argument: 1 with the sphere-cast probe, 0 without (the probe's share of the cost).
BENCHMARK(BM_BotBodiesFrame)
    ->ArgsProduct({{10, 40, 160}, {1, 0}})
    ->ArgNames({"bots", "probe"})
    ->Unit(benchmark::kMicrosecond);

} // namespace
