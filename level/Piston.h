#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/KXBehaviour.h"

namespace engine {
class Rigidbody;
class Transform;
} // namespace engine

namespace Karvex {

// A pusher that strikes along the world's -z every `timing` seconds, from the map's build on.
//
// Rules:
// - A strike lasts 3 x `speed`: out over `speed`, back over 2 x `speed`. With `timing` below that
//   the next strike starts before the last one retracted.
// - The pusher moves through TweenMove(Rigidbody&), so the kinematic body pushes runners.
class Piston : public KXBehaviour {
public:
    // Reach of a strike along z.
    static inline float PISTON_RANGE = -5.75f;

    // Seconds between strikes.
    float timing = 3.f;
    // Seconds of the outward stroke.
    float speed = 0.3f;
    // Scaled during a strike.
    engine::Ref<engine::Transform> cylinders;
    // Moved during a strike.
    engine::Ref<engine::Rigidbody> pusher;

    // One strike (the repeating call "Activate").
    void Activate();

    void Awake() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    engine::Vector3 _initialPosition;
};

} // namespace Karvex
