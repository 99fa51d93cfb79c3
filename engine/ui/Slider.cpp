/*
 * Holds a number within bounds, moves it by pointer and shows it through the anchors of a fill
 * rectangle. Pointer positions become a fraction, then a value through SetNormalizedValue, and end
 * in Set, as the code setters do. Set clamps, stores, redraws and notifies in that order, so a
 * listener sees the value and the fill already up to date.
 */
#include "engine/ui/Slider.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

namespace engine {

void Slider::OnEnable() {
    Selectable::OnEnable();
    // The stored value may lie outside the bounds, so it is clamped without an event. Set returns
    // early when nothing changes, hence the separate redraw.
    Set(value_, false);
    UpdateVisuals();
}

// NaN becomes the minimum, as it would otherwise never equal the stored value and each Set would
// count as a change.
float Slider::Clamp(float v) const {
    if (std::isnan(v))
        v = min_;
    const float hi = max_ < min_ ? min_ : max_;
    float c = Mathf::Clamp(v, min_, hi);
    if (wholeNumbers_)
        c = Mathf::Round(c); // halves to even, like the engine
    return c;
}

void Slider::SetMinValue(float v) {
    min_ = v;
    // The value may stay the same while its fraction changes: 5 in 0..10 fills half, but in 0..20
    // a quarter. The redraw therefore can't be left to Set.
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    max_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool on) {
    wholeNumbers_ = on;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    Set(v, true);
}

void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float v, bool notify) {
    const float c = Clamp(v);
    if (c == value_)
        return;
    value_ = c;
    UpdateVisuals();
    if (notify)
        onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    const float hi = max_ < min_ ? min_ : max_;
    // An empty range counts as 0 and avoids dividing by its length.
    if (hi - min_ <= 0.f)
        return 0.f;
    return Mathf::InverseLerp(min_, hi, value_);
}

// With bounds 10 and 20, 0.25 gives 12.5, which Clamp rounds to 12 when whole numbers are on. A
// maximum below the minimum ends up at the minimum.
void Slider::SetNormalizedValue(float t) {
    SetValue(min_ + (max_ - min_) * Mathf::Clamp01(t));
}

void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* r) {
    fillRect_ = r;
    UpdateVisuals();
}

void Slider::UpdateVisuals() const {
    RectTransform* fill = fillRect_.Get();
    if (!fill)
        return;
    const float t = normalizedValue();
    Vector2 amin{0.f, 0.f}, amax{1.f, 1.f};
    switch (direction_) {
    case Direction::LeftToRight:
        amax.x = t;
        break;
    case Direction::RightToLeft:
        amin.x = 1.f - t;
        break;
    case Direction::BottomToTop:
        amax.y = t;
        break;
    case Direction::TopToBottom:
        amin.y = 1.f - t;
        break;
    }
    fill->SetAnchorMin(amin);
    fill->SetAnchorMax(amax);
}

void Slider::UpdateFromPointer(const PointerEventData& data) {
    RectTransform* fill = fillRect_.Get();
    // Measures against the parent, because the fill itself changes size with the value.
    RectTransform* area = fill ? fill->parentRectTransform() : GetComponent<RectTransform>();
    if (!area)
        return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, data.position,
                                                                  data.pressEventCamera(), local))
        return;
    const Rect r = area->rect();
    const bool horizontal = direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft;
    const float size = horizontal ? r.width : r.height;
    if (size <= 0.f)
        return;
    // Subtracting the rectangle's low edge makes the position run from 0. With r.x -100 and width
    // 200, local.x 50 gives 150 / 200 = 0.75, or 0.25 when the direction is reversed. Points
    // beyond the ends are clamped in SetNormalizedValue.
    float t = horizontal ? (local.x - r.x) / size : (local.y - r.y) / size;
    if (direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom)
        t = 1.f - t;
    SetNormalizedValue(t);
}

// The base records the press and tint first; the value then jumps to the pointer without waiting
// for a drag.
void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsInteractable())
        UpdateFromPointer(data);
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) {
    data.Use();
}

void Slider::OnDrag(PointerEventData& data) {
    if (IsInteractable())
        UpdateFromPointer(data);
}

// Base brings in the fields of Selectable, so only the slider's own are listed.
void Slider::Register(TypeRegistry& r) {
    r.Component<Slider>("Slider")
        .Base<Selectable>()
        .Field("minValue", &Slider::min_)
        .Field("maxValue", &Slider::max_)
        .Field("wholeNumbers", &Slider::wholeNumbers_)
        .Field("value", &Slider::value_)
        .Field("direction", &Slider::direction_)
        .Field("fillRect", &Slider::fillRect_);
}

} // namespace engine
