#pragma once

#include "engine/math/Vector3.h"
#include "game/KXBehaviour.h"
#include "level/RollingObstacle.h"

#include <vector>

namespace Karvex {

// Spawns rolling obstacles at random intervals, places and kinds, in every game state; each
// spawn is a child of the spawner and is destroyed 20 s later.
//
// Rules:
// - At most one spawn per frame; the first comes `_startDelay` after the first frame.
// - Intervals and positions come from the engine's random source. The kind is picked with a new
//   generator each time, seeded from the engine clock (game time), so a headless run repeats.
// - The weighted pick skips entries of weight 0 or less; with no positive weight it gives the
//   first entry. An empty list spawns nothing (logged once).
class BoulderSpawner : public KXBehaviour {
public:
    // Seconds a spawned object lives.
    static constexpr float LIFETIME = 20.f;

    // The kinds spawned.
    std::vector<RollingObstacle> _list;
    // Mean seconds between spawns.
    float _spawnRate = 1.f;
    // Spread of the interval either way.
    float _spawnRateVariance = 0.f;
    // Half-extent per axis of the spawn box.
    engine::Vector3 _spawnPositionOffsets;
    // Seconds before the first spawn.
    float _startDelay = 0.f;
    // Weighted (true) or uniform pick.
    bool _useWeight = false;

    // Seconds left to the next spawn.
    float elapsedTime() const { return _elapsedTime; }

    // A new interval in [rate - variance, rate + variance].
    float GetNextSpawnTime() const;
    // The weighted or uniform pick; nullptr for an empty list.
    const RollingObstacle* GetRandomObstacle(bool useWeight) const;
    // The weighted pick for a draw in [0, 1).
    static const RollingObstacle* GetRandomWeightedItem(const std::vector<RollingObstacle>& list, float draw);
    // The uniform pick for an index draw.
    static const RollingObstacle* GetRandomUniformItem(const std::vector<RollingObstacle>& list, int draw);
    // A point of the spawn box.
    engine::Vector3 GetRandomPos() const;
    // Spawns one object of `entry`; returns it.
    engine::GameObject* SpawnRollingObstacle(const RollingObstacle& entry);

    void Start() override;
    void Update() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    float _elapsedTime = 0.f;
    bool _reportedEmpty = false;
};

} // namespace Karvex
