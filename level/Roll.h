#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/KXBehaviour.h"

namespace engine {
class Rigidbody;
class Transform;
} // namespace engine

namespace Karvex {

// A spinning cylinder that moves back and forth along z, from `timing` after the map's build.
//
// Rules:
// - The spin turns the cylinder's local y by +180 degrees each second (Euler angles as numbers,
//   so it always spins the same way) and restarts from its start rotation.
// - The body moves +RANGE along z over `speed` and back over `speed` (yoyo), through
//   TweenMove(Rigidbody&) so it pushes runners.
class Roll : public KXBehaviour {
public:
    // Reach along z.
    static inline float RANGE = 4.f;

    // Seconds before the motion starts.
    float timing = 0.f;
    // Seconds of one way.
    float speed = 2.f;
    // Moves back and forth.
    engine::Ref<engine::Rigidbody> roll;
    // Spins.
    engine::Ref<engine::Transform> cylinder;

    // Starts both endless motions.
    void Activate();

    void Awake() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    engine::Vector3 _initialPosition;
};

} // namespace Karvex
