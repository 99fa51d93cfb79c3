/*
 * Copies the followed transform's pose and scale onto this object in each Update.
 */
#include "game/FollowTransform.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Transform.h"

namespace Karvex {

void FollowTransform::Update() {
    engine::Transform* target = follow.Get();
    if (target == nullptr)
        return;
    transform().SetPositionAndRotation(target->position(), target->rotation());
    // This is the local scale, so differently scaled parents still give different world sizes.
    transform().SetLocalScale(target->localScale());
}

void FollowTransform::Register(engine::TypeRegistry& r) {
    r.Component<FollowTransform>("FollowTransform").Field("follow", &FollowTransform::follow);
}

} // namespace Karvex
