#pragma once

#include "engine/math/Vector3.h"

namespace engine {
class Collider;
class Transform;
} // namespace engine

namespace Karvex {

// Where a runner lands past the finish line. Arrives with the finish code; this is the query the
// runners call.
class FinishPositionUtility {
public:
    // The landing spot of `characterRoot` beyond `finishCollider`.
    static engine::Vector3 GetFinishSpot(engine::Collider* finishCollider, engine::Transform* characterRoot);
};

} // namespace Karvex
