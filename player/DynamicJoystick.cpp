/*
 * Places the stick's base under the finger and passes the resulting direction on to the setter,
 * adding its own work around each Joystick step. A press shows the base and then runs the
 * inherited drag handling, which comes back into HandleInput here; that shifts the base, lets
 * Joystick limit the value and reports it.
 */
#include "player/DynamicJoystick.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "player/JoystickSetter.h"

#include <cmath>

void DynamicJoystick::SetUp() {
    moveThreshold = std::fabs(moveThreshold);
    Joystick::SetUp();
    if (background)
        background->gameObject().SetActive(false);
    _setter = GetComponent<Karvex::JoystickSetter>();
}

void DynamicJoystick::OnPointerDown(engine::PointerEventData& data) {
    EnsureSetUp();
    if (background) {
        // Must come before Joystick::OnPointerDown, which measures the finger from the base's
        // current position; a base still at its old place would give a false pull.
        background->SetAnchoredPosition(ScreenPointToAnchoredPosition(data.position));
        background->gameObject().SetActive(true);
    }
    Joystick::OnPointerDown(data);
    if (_setter)
        _setter->Press();
}

void DynamicJoystick::OnPointerUp(engine::PointerEventData& data) {
    EnsureSetUp();
    if (background)
        background->gameObject().SetActive(false);
    Joystick::OnPointerUp(data);
    if (_setter)
        _setter->Release();
}

void DynamicJoystick::HandleInput(float magnitude, engine::Vector2 normalised, engine::Vector2 radius,
                                  const engine::UiCamera* camera) {
    // The base moves by the excess only: with a threshold of 1, a radius of 100 and a length of
    // 1.5 it moves 50 units, which leaves the finger on its rim.
    if (magnitude > moveThreshold && background)
        background->SetAnchoredPosition(background->anchoredPosition() +
                                        normalised * (magnitude - moveThreshold) * radius);
    Joystick::HandleInput(magnitude, normalised, radius, camera);
    // Sent after the inherited call because Direction() reads the value that call has just limited
    // or zeroed.
    if (_setter)
        _setter->UpdateAngle(Direction());
}

void DynamicJoystick::Register(engine::TypeRegistry& r) {
    r.Component<DynamicJoystick>("DynamicJoystick")
        .Base<Joystick>()
        .Field("moveThreshold", &DynamicJoystick::moveThreshold);
}
