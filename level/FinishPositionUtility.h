#pragma once

#include "engine/math/Vector3.h"

namespace engine {
class Collider;
class Transform;
} // namespace engine

namespace Karvex {

// The landing spot of a runner on a finish trigger. The spread over a disc arrives with the level
// elements; until then every runner lands on the trigger's centre at its own height.
class FinishPositionUtility {
public:
    // World position the runner with root `characterRoot` jumps to from `finishCollider`.
    static engine::Vector3 GetFinishSpot(const engine::Collider& finishCollider,
                                         const engine::Transform& characterRoot);
};

} // namespace Karvex
