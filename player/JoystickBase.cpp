/*
 * Converts a pointer position into the stick value _input, which the pointer events write and
 * Horizontal, Vertical and Direction read. A press is treated as a drag: OnDrag measures the
 * offset, drops the unused axis, lets the virtual HandleInput limit the value and places the knob
 * from the result. Lifting the finger zeroes both value and knob. Snapping is applied on reading,
 * so _input itself stays unsnapped.
 */
#include "player/JoystickBase.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/RenderMode.h"

#include <cmath>

void Joystick::Start() {
    EnsureSetUp();
}

void Joystick::EnsureSetUp() {
    if (_setUp)
        return;
    // Raised before the virtual call, so an override that reaches EnsureSetUp again returns at
    // once instead of recursing.
    _setUp = true;
    SetUp();
}

void Joystick::SetUp() {
    handleRange = std::fabs(handleRange);
    deadZone = std::fabs(deadZone);
    baseRect = GetComponent<engine::RectTransform>();
    canvas = GetComponentInParent<engine::Canvas>(true);
    if (!canvas)
        engine::Log::Error("The Joystick is not placed inside a canvas", this);
    // With everything centred, the base's position is its middle and an anchored position of zero
    // puts the knob there; OnDrag relies on both.
    const engine::Vector2 center{0.5f, 0.5f};
    if (background)
        background->SetPivot(center);
    if (handle) {
        handle->SetAnchorMin(center);
        handle->SetAnchorMax(center);
        handle->SetPivot(center);
        handle->SetAnchoredPosition({0.f, 0.f});
    }
}

void Joystick::OnPointerDown(engine::PointerEventData& data) {
    EnsureSetUp();
    OnDrag(data);
}

void Joystick::OnDrag(engine::PointerEventData& data) {
    EnsureSetUp();
    _eventCamera = nullptr;
    if (canvas && canvas->renderMode() == engine::RenderMode::ScreenSpaceCamera)
        _eventCamera = canvas->worldCamera();
    if (!background || !canvas)
        return;
    const engine::Vector2 p =
        engine::RectTransformUtility::WorldToScreenPoint(_eventCamera, background->position());
    const engine::Vector2 radius = background->sizeDelta() / 2.f;
    // Example: a base 200 wide has a radius of 100; at a canvas scale of 2, a finger 100 pixels to
    // the right gives 100 / (100 x 2) = 0.5, and the knob then sits 50 units out at a handleRange
    // of 1.
    _input = (data.position - p) / (radius * canvas->scaleFactor());
    if (axisOptions == AxisOptions::Horizontal)
        _input.y = 0.f;
    else if (axisOptions == AxisOptions::Vertical)
        _input.x = 0.f;
    // The length is taken after the axis option, so a purely vertical pull on a Horizontal stick
    // counts as zero. HandleInput may rewrite _input, so the knob is placed only afterwards.
    HandleInput(_input.Magnitude(), _input.Normalized(), radius, _eventCamera);
    if (handle)
        handle->SetAnchoredPosition(_input * radius * handleRange);
}

void Joystick::HandleInput(float magnitude, engine::Vector2 normalised, engine::Vector2 /*radius*/,
                           const engine::UiCamera* /*camera*/) {
    // With a dead zone of 0.2, a length of 0.2 becomes zero, 0.6 is kept without rescaling, and
    // 1.8 is cut to a unit vector.
    if (magnitude > deadZone) {
        if (magnitude > 1.f)
            _input = normalised;
    } else {
        _input = {0.f, 0.f};
    }
}

void Joystick::OnPointerUp(engine::PointerEventData& /*data*/) {
    EnsureSetUp();
    _input = {0.f, 0.f};
    if (handle)
        handle->SetAnchoredPosition({0.f, 0.f});
}

float Joystick::SnapFloat(float value, bool horizontal) const {
    if (value == 0.f)
        return value;
    // With a single axis there is no diagonal to weigh up, so the sign alone decides.
    if (axisOptions != AxisOptions::Both)
        return value > 0.f ? 1.f : -1.f;
    // The angle is unsigned, 0 for up and 180 for down, so left and right behave alike. Input
    // (0.3, 0.9) lies about 18 degrees from up: x snaps to 0 and y to 1. Input (0.7, 0.7) lies at
    // 45 degrees and gives (1, 1), so a snapped direction can be longer than 1.
    const float angle = engine::Vector2::Angle(_input, {0.f, 1.f});
    if (horizontal) {
        if (angle < 22.5f || angle > 157.5f)
            return 0.f;
        return value > 0.f ? 1.f : -1.f;
    }
    if (angle > 67.5f && angle < 112.5f)
        return 0.f;
    return value > 0.f ? 1.f : -1.f;
}

float Joystick::Horizontal() const {
    return snapX ? SnapFloat(_input.x, true) : _input.x;
}

float Joystick::Vertical() const {
    return snapY ? SnapFloat(_input.y, false) : _input.y;
}

engine::Vector2 Joystick::ScreenPointToAnchoredPosition(engine::Vector2 screenPosition) const {
    engine::Vector2 local;
    if (!baseRect || !background ||
        !engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*baseRect, screenPosition,
                                                                          _eventCamera, local))
        return {0.f, 0.f};
    const engine::Vector2 size = baseRect->sizeDelta();
    // Changes the origin from the rectangle's pivot to the base's anchor. With a width of 400, a
    // pivot of 0.5 and an anchor of 0, a local x of 50 becomes 50 - 0 + 200 = 250, counted from
    // the left edge.
    return local - background->anchorMax() * size + baseRect->pivot() * size;
}

void Joystick::Register(engine::TypeRegistry& r) {
    r.Enum<AxisOptions>("AxisOptions", {{"Both", AxisOptions::Both},
                                        {"Horizontal", AxisOptions::Horizontal},
                                        {"Vertical", AxisOptions::Vertical}});
    // Registered as "JoystickBase" because Karvex::Joystick already uses the name "Joystick".
    r.Component<Joystick>("JoystickBase")
        .Field("handleRange", &Joystick::handleRange)
        .Field("deadZone", &Joystick::deadZone)
        .Field("axisOptions", &Joystick::axisOptions)
        .Field("snapX", &Joystick::snapX)
        .Field("snapY", &Joystick::snapY)
        .Field("background", &Joystick::background)
        .Field("handle", &Joystick::handle);
}
