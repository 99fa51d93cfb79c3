/*
 * Swings an object by writing its whole local rotation on each physics step, so nothing adds up
 * between steps and other local rotations are overwritten.
 */
#include "level/Balancing.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace Karvex {

void Balancing::Start() {
    transform().SetLocalEulerAngles(axis * -angle);
}

void Balancing::FixedUpdate() {
    // With angle 1500 and a 0.02 s step, a sine of 0.5 gives 15 degrees.
    const float swing = std::sin(engine::Time::UnscaledTime()) * engine::Time::FixedDeltaTime();
    transform().SetLocalEulerAngles(axis * angle * swing);
}

void Balancing::Register(engine::TypeRegistry& r) {
    r.Component<Balancing>("Balancing").Field("angle", &Balancing::angle).Field("axis", &Balancing::axis);
}

} // namespace Karvex
