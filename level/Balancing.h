#pragma once

#include "engine/math/Vector3.h"
#include "game/KXBehaviour.h"

namespace Karvex {

// A swinging decoration: local Euler = axis x angle x sin(real time) x the physics step, so the
// amplitude is angle x the step length (kept as designed: 1500 gives 30 degrees at 0.02 s).
class Balancing : public KXBehaviour {
public:
    // Swing factor, degrees per second of physics step.
    float angle = 0.f;
    // Axis weights of the swing.
    engine::Vector3 axis;

    void Start() override;
    void FixedUpdate() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
