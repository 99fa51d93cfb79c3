#pragma once

#include "engine/core/Ref.h"
#include "game/KXBehaviour.h"

namespace engine {
class Transform;
}

namespace Karvex {

// The older stick of the in-game menu; only hiding it is still in use (the floating stick is
// ::DynamicJoystick).
class Joystick : public KXBehaviour {
public:
    // The knob.
    engine::Ref<engine::Transform> tapPos;

    // Hides the stick (release, each level build).
    void Released();

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
