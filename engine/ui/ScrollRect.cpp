/*
 * Moves a content rectangle inside a view by dragging, coasting and springing back, and converts
 * its place to and from normalised positions. Both rectangles are compared in the view's local
 * space, where CalculateOffset yields the shift that would bring the content back to its edges.
 * OnBeginDrag stores a starting pose, OnDrag places the content relative to it, and OnEndDrag
 * leaves the gathered speed for LateUpdate to spend. LateUpdate also measures that speed while the
 * drag lasts, so it depends on running once per frame.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {

// Turns an overshoot into the smaller distance shown, which grows ever more slowly towards
// viewSize and keeps the sign of the input. For an overshoot of 100 in a view of 200, the divisor
// is 100 * 0.55 / 200 + 1 = 1.275, and (1 - 1 / 1.275) * 200 gives about 43.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.f)
        return 0.f;
    const float s = overStretching < 0.f ? -1.f : 1.f;
    return (1.f - 1.f / (std::fabs(overStretching) * 0.55f / viewSize + 1.f)) * viewSize * s;
}

} // namespace

// Leaves the content where it is. Clearing hasPrev_ keeps the first LateUpdate after enabling from
// reading a move made in the meantime as speed.
void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = Vector2::Zero();
    hasPrev_ = false;
}

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport_.Get())
        return v;
    return GetComponent<RectTransform>();
}

ScrollRect::Bounds2 ScrollRect::ViewBounds() const {
    RectTransform* view = ViewRect();
    const Rect r = view ? view->rect() : Rect{};
    return {r.min(), r.max()};
}

// Takes the content's world corners into the view's space and boxes them, so scale or rotation
// between the two is accounted for. Without content or view the bounds are zero.
ScrollRect::Bounds2 ScrollRect::ContentBounds() const {
    RectTransform* c = content_.Get();
    RectTransform* view = ViewRect();
    if (!c || !view)
        return {};
    const auto corners = c->GetWorldCorners();
    // Starts inside out, so the first corner replaces both ends.
    Bounds2 b{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
              {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()}};
    for (const Vector3& w : corners) {
        const Vector3 p = view->transform().InverseTransformPoint(w);
        b.min = Vector2::Min(b.min, {p.x, p.y});
        b.max = Vector2::Max(b.max, {p.x, p.y});
    }
    return b;
}

// Returns the correction needed if the content first moved by delta; zero means that it covers the
// view or that the axis is off. Nothing is moved here.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted || !content_)
        return offset;
    const Bounds2 view = ViewBounds();
    Bounds2 content = ContentBounds();
    // Content smaller than the view keeps to the pivot side, as if it were as big as the view.
    const Vector2 excess = view.size() - content.size();
    const Vector2 pivot = content_->pivot();
    if (excess.x > 0.f) {
        content.min.x -= excess.x * pivot.x;
        content.max.x += excess.x * (1.f - pivot.x);
    }
    // With 50 to spare and pivot.y 1, min.y drops by 50 and max.y stays, so the tops of content
    // and view line up.
    if (excess.y > 0.f) {
        content.min.y -= excess.y * pivot.y;
        content.max.y += excess.y * (1.f - pivot.y);
    }
    const Vector2 min = content.min + delta;
    const Vector2 max = content.max + delta;
    // After the padding above, the content is at least as big as the view, so closing a gap on one
    // side opens none on the other. A gap on the left gives a negative x, one on the right a
    // positive x.
    if (horizontal) {
        if (min.x > view.min.x)
            offset.x = view.min.x - min.x;
        else if (max.x < view.max.x)
            offset.x = view.max.x - max.x;
    }
    if (vertical) {
        if (max.y < view.max.y)
            offset.y = view.max.y - max.y;
        else if (min.y > view.min.y)
            offset.y = view.min.y - min.y;
    }
    return offset;
}

// Common path for dragging and coasting: an axis that is switched off keeps its coordinate, and
// listeners hear nothing when the position stays equal.
void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
    RectTransform* c = content_.Get();
    if (!c)
        return;
    const Vector2 current = c->anchoredPosition();
    if (!horizontal)
        p.x = current.x;
    if (!vertical)
        p.y = current.y;
    if (p == current)
        return;
    c->SetAnchoredPosition(p);
    onValueChanged.Invoke(normalizedPosition());
}

// Divides the part hidden below or left of the view by the whole hidden length. Content from -150
// to 150 in a view from 0 to 100 hides 200, giving 150 / 200 = 0.75. The result isn't clamped, so
// it leaves 0..1 while the content is past an end.
Vector2 ScrollRect::normalizedPosition() const {
    const Bounds2 view = ViewBounds();
    const Bounds2 content = ContentBounds();
    Vector2 out;
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = content.size()[axis] - view.size()[axis];
        // Nothing to scroll: the answer is only one end or the other, and the division is avoided.
        if (hidden <= 0.f)
            out[axis] = view.min[axis] > content.min[axis] ? 1.f : 0.f;
        else
            out[axis] = (view.min[axis] - content.min[axis]) / hidden;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetNormalizedPosition(p.x, 0);
    SetNormalizedPosition(p.y, 1);
}

// Inverts normalizedPosition: with view.min 0, 200 hidden and value 0.75, the content's low edge
// belongs at -150. It ignores the horizontal and vertical flags and doesn't clamp value.
void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = content_.Get();
    if (!c)
        return;
    const Bounds2 view = ViewBounds();
    const Bounds2 content = ContentBounds();
    const float hidden = content.size()[axis] - view.size()[axis];
    const float targetMin = view.min[axis] - value * hidden;
    Vector2 ap = c->anchoredPosition();
    const float shift = targetMin - content.min[axis];
    // Skips tiny shifts, so writing back a position just read neither kills the inertia nor raises
    // the event.
    if (std::fabs(shift) > 0.01f) {
        ap[axis] += shift;
        c->SetAnchoredPosition(ap);
        velocity_[axis] = 0.f;
        onValueChanged.Invoke(normalizedPosition());
    }
}

// Stops coasting content even if no drag follows; an elastic spring-back can still start again in
// LateUpdate.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    velocity_ = Vector2::Zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    RectTransform* view = ViewRect();
    if (!isActiveAndEnabled() || !view || !content_)
        return;
    pointerStartLocal_ = Vector2::Zero();
    RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, data.position, data.pressEventCamera(),
                                                             pointerStartLocal_);
    // OnDrag works from this fixed start and not from the last event, so rounding and edge
    // corrections don't pile up.
    contentStartPosition_ = content_->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    RectTransform* view = ViewRect();
    if (!dragging_ || !view || !content_)
        return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, data.position,
                                                                  data.pressEventCamera(), local))
        return;
    Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
    // The offset is measured from where the content is now, hence the difference. Adding it puts
    // the content exactly at the edge.
    const Vector2 offset = CalculateOffset(position - content_->anchoredPosition());
    position += offset;
    // The offset points back inside, so subtracting its damped form lets the content go past the
    // edge again. Pulled 100 too far in a view of 200, it shows about 43.
    if (movementType == MovementType::Elastic) {
        const Bounds2 v = ViewBounds();
        if (offset.x != 0.f)
            position.x -= RubberDelta(offset.x, v.size().x);
        if (offset.y != 0.f)
            position.y -= RubberDelta(offset.y, v.size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content_.Get();
    if (!c)
        return;
    const float dt = Time::UnscaledDeltaTime();
    // Read before any movement: a non-zero axis is past its edge now and springs back instead of
    // coasting.
    const Vector2 offset = CalculateOffset(Vector2::Zero());
    if (!dragging_ && dt > 0.f && (offset != Vector2::Zero() || velocity_ != Vector2::Zero())) {
        Vector2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && offset[axis] != 0.f) {
                // SmoothDamp updates the speed in place, so a fling carries on smoothly into the
                // spring. Speeds under 1 are cut to zero to let the motion end.
                float speed = velocity_[axis];
                position[axis] = Mathf::SmoothDamp(position[axis], position[axis] + offset[axis], speed,
                                                   elasticity, std::numeric_limits<float>::infinity(), dt);
                if (std::fabs(speed) < 1.f)
                    speed = 0.f;
                velocity_[axis] = speed;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of the frame rate: at
                // 0.135, a speed of 1000 falls to about 367 after half a second, in however many
                // steps.
                velocity_[axis] *= std::pow(decelerationRate, dt);
                if (std::fabs(velocity_[axis]) < 1.f)
                    velocity_[axis] = 0.f;
                position[axis] += velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0.f;
            }
        }
        // Coasting may have crossed an edge in this step, so the new position is pulled back
        // before it is applied.
        if (movementType == MovementType::Clamped)
            position += CalculateOffset(position - c->anchoredPosition());
        SetContentAnchoredPosition(position);
    }
    // Blends the measured speed in gradually, so one jerky frame doesn't decide the fling; at dt
    // 0.02 the new sample weighs 0.2. hasPrev_ guards against a first sample with no earlier
    // position.
    if (dragging_ && inertia && dt > 0.f && hasPrev_) {
        const Vector2 fresh = (c->anchoredPosition() - prevPosition_) / dt;
        velocity_ = Vector2::Lerp(velocity_, fresh, dt * 10.f);
    }
    prevPosition_ = c->anchoredPosition();
    hasPrev_ = true;
}

// Speed and drag state are left out, being valid only at run time.
void ScrollRect::Register(TypeRegistry& r) {
    r.Component<ScrollRect>("ScrollRect")
        .Field("content", &ScrollRect::content_)
        .Field("viewport", &ScrollRect::viewport_)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate);
}

} // namespace engine
