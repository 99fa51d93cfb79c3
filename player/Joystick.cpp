/*
 * Hides the stick by deactivating its whole object, children included, and registers the knob for
 * serialisation.
 */
#include "player/Joystick.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Karvex {

void Joystick::Released() {
    gameObject().SetActive(false);
}

void Joystick::Register(engine::TypeRegistry& r) {
    r.Component<Joystick>("Joystick").Field("tapPos", &Joystick::tapPos);
}

} // namespace Karvex
