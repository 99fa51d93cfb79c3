#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/KXBehaviour.h"

#include <cstdint>
#include <vector>

namespace engine {
class ParticleSystem;
class Transform;
} // namespace engine

namespace Karvex {

// A parked car the player can drive (DriveBehaviour boards, drives and wrecks it). The car holds
// its parts and effects, starts and stops driving, steers its front wheels with the player's
// stick and spins its wheels through the Rotating components under it (disabled in the template).
class Car : public KXBehaviour {
public:
    // Index of each wheel in `wheels`; the first two are steered.
    enum class Wheels : int32_t { FrontRight = 0, FrontLeft = 1, BackRight = 2, BackLeft = 3 };
    // Steering at full stick, degrees.
    static constexpr float MAX_STEER = 25.f;

    // The wheels, indexed by Wheels.
    std::vector<engine::Ref<engine::Transform>> wheels;
    // Effects.
    engine::Ref<engine::ParticleSystem> smokeEffect;
    engine::Ref<engine::ParticleSystem> boostEffect;
    engine::Ref<engine::ParticleSystem> explosionEffect;
    // The seat.
    engine::Ref<engine::Transform> playerSpot;
    // Entry triggers, off while driven.
    std::vector<engine::Ref<engine::GameObject>> doorDetections;
    // Steering speed of the front wheels, degrees per second.
    float _rotationSpeed = 90.f;

    // Whether the car is being driven.
    bool isDriving() const { return _isDriving; }

    // Starts driving: entry triggers off, boost on, wheels spinning.
    void Activate();
    // Stops driving: a burning wreck with `explode`, else the car is removed at the end of the frame.
    void DestroySelf(bool explode);

    void Update() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    void SetWheelsSpinning(bool on);

    bool _isDriving = false;
};

} // namespace Karvex
