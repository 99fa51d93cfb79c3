#include "level/FinishPositionUtility.h"

#include "engine/core/Transform.h"

namespace Karvex {

engine::Vector3 FinishPositionUtility::GetFinishSpot(engine::Collider* /*finishCollider*/,
                                                     engine::Transform* characterRoot) {
    return characterRoot ? characterRoot->position() : engine::Vector3::Zero();
}

} // namespace Karvex
