/*
 * Spawns rolling obstacles at random intervals around the object it sits on. Update counts a timer
 * down; when it runs out, it draws the next interval, picks an entry by weight or evenly, and
 * creates that entry's prefab as a child with a limited lifetime. The two picking functions take
 * the draw as an argument and hold no random state, so their results can be reproduced.
 */
#include "level/BoulderSpawner.h"

#include "engine/assets/Prefab.h"
#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <bit>
#include <cstdint>
#include <random>

namespace Karvex {

namespace {

// A new generator per pick, seeded from the engine clock (the virtual clock headless).
std::mt19937 ClockGenerator() {
    const double now = engine::Time::TimeSinceStartPrecise();
    // Mixing in the frame number separates picks made at the same clock value in different frames.
    // Equal time and frame give the same seed.
    const uint64_t bits = std::bit_cast<uint64_t>(now) ^ static_cast<uint64_t>(engine::Time::FrameCount());
    // The generator takes a 32-bit seed, so the upper half is folded into the lower and both
    // count.
    return std::mt19937(static_cast<uint32_t>(bits ^ (bits >> 32)));
}

} // namespace

void RollingObstacle::Register(engine::TypeRegistry& r) {
    r.Record<RollingObstacle>("RollingObstacle")
        .Field("_objectToSpawn", &RollingObstacle::_objectToSpawn)
        .Field("_spawnWeight", &RollingObstacle::_spawnWeight)
        .Field("_scaleMult", &RollingObstacle::_scaleMult)
        .Field("SpawnRotation", &RollingObstacle::SpawnRotation);
}

float BoulderSpawner::GetNextSpawnTime() const {
    // The rate is the time between spawns, not a frequency: 3 with a variance of 1 gives 2 to 4 s.
    return engine::Random::Range(_spawnRate - _spawnRateVariance, _spawnRate + _spawnRateVariance);
}

const RollingObstacle* BoulderSpawner::GetRandomWeightedItem(const std::vector<RollingObstacle>& list,
                                                             float draw) {
    if (list.empty())
        return nullptr;
    float total = 0.f;
    for (const RollingObstacle& o : list)
        total += o._spawnWeight;
    // Walks the list, taking off weights until nothing is left. For weights 1, 0, 3 and a draw of
    // 0.5, r starts at 2, drops to 1, skips the zero entry and ends at -2 on the third.
    float r = total * draw;
    for (const RollingObstacle& o : list) {
        if (o._spawnWeight <= 0.f)
            continue; // a draw of exactly 0 must not land on an entry that can never be chosen
        r -= o._spawnWeight;
        if (r <= 0.f)
            return &o;
    }
    // Reached when no weight is positive, or when rounding leaves a little of r after the last
    // entry.
    return &list.front();
}

const RollingObstacle* BoulderSpawner::GetRandomUniformItem(const std::vector<RollingObstacle>& list,
                                                            int draw) {
    if (list.empty())
        return nullptr;
    const int n = static_cast<int>(list.size());
    // Wraps any draw into the list, negative ones included: -1 with three entries gives -1, then
    // 2, the last index.
    return &list[static_cast<size_t>(((draw % n) + n) % n)];
}

const RollingObstacle* BoulderSpawner::GetRandomObstacle(bool useWeight) const {
    if (_list.empty())
        return nullptr;
    std::mt19937 generator = ClockGenerator();
    if (useWeight)
        return GetRandomWeightedItem(_list, std::uniform_real_distribution<float>(0.f, 1.f)(generator));
    const int n = static_cast<int>(_list.size());
    // The distribution includes its upper bound, hence n - 1; the empty check above keeps that
    // from being -1.
    return GetRandomUniformItem(_list, std::uniform_int_distribution<int>(0, n - 1)(generator));
}

engine::Vector3 BoulderSpawner::GetRandomPos() const {
    const engine::Vector3& e = _spawnPositionOffsets;
    const float x = engine::Random::Range(-e.x, e.x);
    const float y = engine::Random::Range(-e.y, e.y);
    const float z = engine::Random::Range(-e.z, e.z);
    // The offsets are half-extents along the world axes, so turning the spawner does not turn the
    // spawn area.
    return transform().position() + engine::Vector3{x, y, z};
}

engine::GameObject* BoulderSpawner::SpawnRollingObstacle(const RollingObstacle& entry) {
    if (!entry._objectToSpawn || !entry._objectToSpawn->root())
        return nullptr;
    engine::GameObject* spawned =
        engine::Instantiate(*entry._objectToSpawn->root(), GetRandomPos(),
                            engine::Quaternion::Euler(entry.SpawnRotation), &transform());
    if (!spawned)
        return nullptr;
    // Multiplies the scale the new object already has, so the prefab's own proportions are kept.
    spawned->transform().SetLocalScale(spawned->transform().localScale() * entry._scaleMult);
    engine::Destroy(spawned, LIFETIME);
    return spawned;
}

void BoulderSpawner::Start() {
    // A delay of 0 spawns on the first update with a positive frame time.
    _elapsedTime = _startDelay;
}

void BoulderSpawner::Update() {
    _elapsedTime -= engine::Time::DeltaTime();
    if (_elapsedTime > 0.f)
        return;
    // Set before the pick, so an empty list also waits a full interval before the next try.
    // Overshoot is not carried over, and a long frame spawns one obstacle at most.
    _elapsedTime = GetNextSpawnTime();
    const RollingObstacle* entry = GetRandomObstacle(_useWeight);
    if (!entry) {
        // An empty list is logged once per spawner, not at each interval.
        if (!_reportedEmpty)
            engine::Log::Error("BoulderSpawner '" + gameObject().name() + "': _list is empty, nothing spawns",
                               this);
        _reportedEmpty = true;
        return;
    }
    SpawnRollingObstacle(*entry);
}

void BoulderSpawner::Register(engine::TypeRegistry& r) {
    r.Component<BoulderSpawner>("BoulderSpawner")
        .Field("_list", &BoulderSpawner::_list)
        .Field("_spawnRate", &BoulderSpawner::_spawnRate)
        .Field("_spawnRateVariance", &BoulderSpawner::_spawnRateVariance)
        .Field("_spawnPositionOffsets", &BoulderSpawner::_spawnPositionOffsets)
        .Field("_startDelay", &BoulderSpawner::_startDelay)
        .Field("_useWeight", &BoulderSpawner::_useWeight);
}

} // namespace Karvex
