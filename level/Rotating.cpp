/*
 * Turns the object each frame by speed times the frame time: 20 degrees per second gives 0.4
 * degrees in a 0.02 s frame.
 */
#include "level/Rotating.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Karvex {

void Rotating::Update() {
    transform().Rotate(axis, speed * engine::Time::DeltaTime(), engine::Space::Self);
}

void Rotating::Register(engine::TypeRegistry& r) {
    r.Component<Rotating>("Rotating").Field("speed", &Rotating::speed).Field("axis", &Rotating::axis);
}

} // namespace Karvex
