#include "level/FinishPositionUtility.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace Karvex {

engine::Vector3 FinishPositionUtility::GetFinishSpot(const engine::Collider& finishCollider,
                                                     const engine::Transform& characterRoot) {
    engine::Vector3 spot = finishCollider.transform().position();
    spot.y = characterRoot.position().y;
    return spot;
}

} // namespace Karvex
