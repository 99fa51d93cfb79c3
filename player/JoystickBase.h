#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerHandlers.h"
#include "game/KXBehaviour.h"

#include <cstdint>

namespace engine {
class Canvas;
class RectTransform;
class UiCamera;
} // namespace engine

// Which stick axes count.
enum class AxisOptions : int32_t { Both = 0, Horizontal = 1, Vertical = 2 };

// The on-screen stick's maths (global namespace, beside Karvex::Joystick).
//
// Rules:
// - input = (pointer - background's screen position) / (radius x canvas scale factor), radius
//   being half the background's size; then the axis option, then HandleInput (dead zone, length
//   at most 1); the handle sits at input x radius x handleRange.
// - Snapping reads the angle to the 2D up vector: x is 0 inside 22.5 degrees of vertical,
//   y is 0 inside 22.5 degrees of horizontal (67.5..112.5).
// - The event camera is the canvas's camera when it renders through one, else none (overlay).
// - A touch can reach the stick in the frame it is shown, before its Start: every pointer event
//   sets the stick up first, once, so that touch is read like any other.
class Joystick : public Karvex::KXBehaviour,
                 public engine::IPointerDownHandler,
                 public engine::IDragHandler,
                 public engine::IPointerUpHandler {
public:
    // Handle travel in radii (made non-negative at start).
    float handleRange = 1.f;
    // Stick lengths at or below this read as zero (made non-negative at start).
    float deadZone = 0.f;
    AxisOptions axisOptions = AxisOptions::Both;
    bool snapX = false;
    bool snapY = false;
    // The stick's base area and its knob.
    engine::Ref<engine::RectTransform> background;
    engine::Ref<engine::RectTransform> handle;

    // The stick value, each axis snapped when its flag is set.
    float Horizontal() const;
    float Vertical() const;
    engine::Vector2 Direction() const { return {Horizontal(), Vertical()}; }
    // The raw stick value (length at most 1).
    engine::Vector2 input() const { return _input; }

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void Start() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

protected:
    // Runs SetUp the first time it is called.
    void EnsureSetUp();
    // Finds the canvas and the own rectangle and normalises the tuning (once, see EnsureSetUp).
    virtual void SetUp();
    // Dead zone and normalisation of the stick value.
    virtual void HandleInput(float magnitude, engine::Vector2 normalised, engine::Vector2 radius,
                             const engine::UiCamera* camera);
    // A screen point as an anchored position of a child of the component's own rectangle.
    engine::Vector2 ScreenPointToAnchoredPosition(engine::Vector2 screenPosition) const;
    float SnapFloat(float value, bool horizontal) const;

    engine::Ref<engine::RectTransform> baseRect;
    engine::Ref<engine::Canvas> canvas;
    const engine::UiCamera* _eventCamera = nullptr;
    engine::Vector2 _input;

private:
    bool _setUp = false;
};
