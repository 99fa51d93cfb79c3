#include "engine/physics/RigidbodyTweens.h"

#include "engine/physics/Rigidbody.h"
#include "engine/tween/PropertyTween.h"

namespace engine {

Tween TweenMove(Rigidbody& body, Vector3 end, float duration) {
    return TweenProperty<Vector3>(
        body, [](Rigidbody& b) { return b.position(); }, [](Rigidbody& b, Vector3 v) { b.MovePosition(v); },
        end, duration);
}

Tween TweenRotate(Rigidbody& body, Quaternion end, float duration) {
    return TweenProperty<Quaternion>(
        body, [](Rigidbody& b) { return b.rotation(); },
        [](Rigidbody& b, Quaternion q) { b.MoveRotation(q); }, end, duration);
}

} // namespace engine
