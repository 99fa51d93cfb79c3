#include "player/Joystick.h"

#include "engine/assets/Reflection.h"

namespace Karvex {

void Joystick::Released() {}

void Joystick::Register(engine::TypeRegistry& r) {
    r.Component<Joystick>("Joystick");
}

} // namespace Karvex
