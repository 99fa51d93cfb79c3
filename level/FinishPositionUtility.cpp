#include "level/FinishPositionUtility.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

#include <cmath>

namespace Karvex {

engine::Vector3 FinishPositionUtility::GetFinishSpot(engine::Collider* finishCollider,
                                                     engine::Transform* characterRoot) {
    if (!characterRoot)
        return engine::Vector3::Zero();
    const engine::Vector3 from = characterRoot->position();
    if (!finishCollider)
        return from;
    // Until the finish spots arrive: 2 m beyond the line along its forward axis, clear of it.
    const engine::Vector3 forward = finishCollider->transform().forward();
    const engine::Bounds b = finishCollider->bounds();
    const float depth = std::abs(forward.x) * b.extents.x + std::abs(forward.y) * b.extents.y +
                        std::abs(forward.z) * b.extents.z;
    const float ahead = engine::Vector3::Dot(b.center - from, forward) + depth + 2.f;
    return from + forward * ahead;
}

} // namespace Karvex
