/*
 * Stores the world rotation at wake and writes it back each frame, undoing turns inherited from
 * parents or made directly since the last Update.
 */
#include "level/RotationCanceler.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Transform.h"

namespace Karvex {

void RotationCanceler::Awake() {
    KXBehaviour::Awake();
    initialRotation = transform().rotation();
}

void RotationCanceler::Update() {
    transform().SetRotation(initialRotation);
}

void RotationCanceler::Register(engine::TypeRegistry& r) {
    r.Component<RotationCanceler>("RotationCanceler");
}

} // namespace Karvex
