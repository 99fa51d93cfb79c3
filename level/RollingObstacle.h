#pragma once

#include "engine/math/Vector3.h"

#include <memory>

namespace engine {
class Prefab;
class TypeRegistry;
} // namespace engine

namespace Karvex {

// One kind of object a BoulderSpawner spawns.
struct RollingObstacle {
    // The template spawned.
    std::shared_ptr<engine::Prefab> _objectToSpawn;
    // Share of the weighted pick.
    float _spawnWeight = 0.f;
    // Factor on the spawned object's local scale.
    float _scaleMult = 1.f;
    // Rotation of the spawned object (Euler degrees).
    engine::Vector3 SpawnRotation;

    const std::shared_ptr<engine::Prefab>& ObjectToSpawn() const { return _objectToSpawn; }
    float SpawnWeight() const { return _spawnWeight; }
    float ScaleMult() const { return _scaleMult; }

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
