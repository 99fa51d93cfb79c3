#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;
class TypeRegistry;

// A value between min and max, set by code or by pressing and dragging along its fill area (the
// parent of the fill rect). The fill rect's anchors follow the value.
class Slider final : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    // Which way the value grows.
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Slider() = default;

    void OnEnable() override;

    // Bounds (a max below min is taken as equal to it).
    float minValue() const { return min_; }
    void SetMinValue(float v);
    float maxValue() const { return max_; }
    void SetMaxValue(float v);
    // Values snap to whole numbers.
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool on);
    // The value, clamped (and rounded when whole numbers).
    float value() const { return value_; }
    // Sets the value; raises onValueChanged when it changed.
    void SetValue(float v);
    // Sets the value without raising onValueChanged.
    void SetValueWithoutNotify(float v);
    // The value as 0..1 between the bounds.
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    // Which way the value grows.
    Direction direction() const { return direction_; }
    void SetDirection(Direction d);
    // Raised with the new value.
    UiEvent<float> onValueChanged;
    // The rectangle that fills up to the value.
    RectTransform* fillRect() const { return fillRect_.Get(); }
    void SetFillRect(RectTransform* r);

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    void UpdateVisuals() const;
    void UpdateFromPointer(const PointerEventData& data);

    float min_ = 0.f;
    float max_ = 1.f;
    bool wholeNumbers_ = false;
    float value_ = 0.f;
    Direction direction_ = Direction::LeftToRight;
    Ref<RectTransform> fillRect_;
};

} // namespace engine
