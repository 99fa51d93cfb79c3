#pragma once

#include "player/JoystickBase.h"

namespace Karvex {
class JoystickSetter;
}

// The floating stick of the in-game menu: its base appears under the finger, follows it once the
// stick is past `moveThreshold`, and every change, press and release goes to the JoystickSetter
// on the same object.
class DynamicJoystick : public Joystick {
public:
    // Stick length past which the base follows the finger (made non-negative at start).
    float moveThreshold = 1.f;

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

protected:
    void SetUp() override;
    void HandleInput(float magnitude, engine::Vector2 normalised, engine::Vector2 radius,
                     const engine::UiCamera* camera) override;

private:
    engine::Ref<Karvex::JoystickSetter> _setter;
};
