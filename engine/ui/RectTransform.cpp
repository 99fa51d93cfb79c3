/*
 * Turns anchors, pivot, size and anchored position into the local x and y of the object's
 * Transform, and reads moves made there back into the anchored position. Layout setters reach Sync
 * before they change a value, because an outside move has to be measured against the old anchors,
 * and then push the result. Sizes are not cached: rect() works them out up the parent chain at
 * each call.
 */
#include "engine/ui/RectTransform.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

int32_t ParentId(const Transform& t) {
    return t.parent() ? t.parent()->GetInstanceID() : 0;
}

} // namespace

void RectTransform::Awake() {
    Sync();
}

RectTransform* RectTransform::parentRectTransform() const {
    Transform* p = transform().parent();
    return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::parentRect() const {
    RectTransform* p = parentRectTransform();
    return p ? p->rect() : Rect{};
}

// Anchor span plus sizeDelta: with x anchors 0 and 1, a parent 800 wide and sizeDelta.x of -20,
// the width is 780, and a pivot of 0.5 puts the left edge at -390.
Rect RectTransform::rect() const {
    const Rect parent = parentRect();
    const Vector2 size{(anchorMax_.x - anchorMin_.x) * parent.width + sizeDelta_.x,
                       (anchorMax_.y - anchorMin_.y) * parent.height + sizeDelta_.y};
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// The point anchoredPosition is measured from, in the parent's local space: the anchor rectangle
// sampled at the pivot. A parent from x -400, 800 wide, with anchors 0.5 and 1 and pivot 0.5 gives
// 200.
Vector2 RectTransform::AnchorReference(const Rect& parent) const {
    const Vector2 a0{parent.x + anchorMin_.x * parent.width, parent.y + anchorMin_.y * parent.height};
    const Vector2 a1{parent.x + anchorMax_.x * parent.width, parent.y + anchorMax_.y * parent.height};
    return {a0.x + (a1.x - a0.x) * pivot_.x, a0.y + (a1.y - a0.y) * pivot_.y};
}

// Decides which side wins. The first call writes the stored position out, a changed local x or y
// is read back in, and a change of parent alone writes the stored position again.
void RectTransform::Sync() const {
    const Transform& t = transform();
    const Vector3 lp = t.localPosition();
    const Vector2 local{lp.x, lp.y};
    const int32_t parentId = ParentId(t);
    if (!synced_) {
        synced_ = true;
        Push();
        return;
    }
    // Tested before the parent id, so a reparent that also changed the local position keeps the
    // new place instead of the old offset.
    if (local != lastLocal_) {
        anchoredPosition_ = local - AnchorReference(parentRect());
        lastLocal_ = local;
        lastParentId_ = parentId;
        return;
    }
    if (parentId != lastParentId_) {
        // Reparented keeping the local pose: keep the anchored layout in the new parent.
        lastParentId_ = parentId;
        Push();
    }
}

void RectTransform::Push() const {
    Transform& t = transform();
    const Vector2 target = AnchorReference(parentRect()) + anchoredPosition_;
    const Vector3 lp = t.localPosition();
    if (lp.x != target.x || lp.y != target.y)
        t.SetLocalPosition({target.x, target.y, lp.z});
    // Recorded so that the next Sync does not take this write for an outside move.
    lastLocal_ = target;
    lastParentId_ = ParentId(t);
}

void RectTransform::ApplyChildren() {
    const Transform& t = transform();
    // A child without a RectTransform ends the walk, as rectangles below it see an empty parent
    // rectangle.
    for (Transform* child : t.children())
        if (auto* rt = child->gameObject().GetComponent<RectTransform>())
            rt->ApplyTree();
}

// Push is needed even after Sync, which writes nothing when only the parent's rectangle has
// changed.
void RectTransform::ApplyTree() {
    Sync();
    Push();
    ApplyChildren();
}

void RectTransform::SetAnchorsPivotAndSize(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                                           Vector2 sizeDelta) {
    Sync();
    if (anchorMin == anchorMin_ && anchorMax == anchorMax_ && pivot == pivot_ && sizeDelta == sizeDelta_)
        return;
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    pivot_ = pivot;
    sizeDelta_ = sizeDelta;
    ApplyTree();
}

void RectTransform::SetAnchorMin(Vector2 v) {
    Sync();
    if (v == anchorMin_)
        return;
    anchorMin_ = v;
    ApplyTree();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    Sync();
    if (v == anchorMax_)
        return;
    anchorMax_ = v;
    ApplyTree();
}

void RectTransform::SetPivot(Vector2 v) {
    Sync();
    if (v == pivot_)
        return;
    pivot_ = v;
    ApplyTree();
}

Vector2 RectTransform::anchoredPosition() const {
    Sync();
    return anchoredPosition_;
}

// Children need no pass here: their placement depends on this rectangle's size and pivot, not on
// where it sits.
void RectTransform::SetAnchoredPosition(Vector2 v) {
    Sync();
    anchoredPosition_ = v;
    Push();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    Sync();
    if (v == sizeDelta_)
        return;
    sizeDelta_ = v;
    ApplyTree();
}

Vector2 RectTransform::offsetMin() const {
    const Vector2 ap = anchoredPosition();
    return {ap.x - sizeDelta_.x * pivot_.x, ap.y - sizeDelta_.y * pivot_.y};
}

Vector2 RectTransform::offsetMax() const {
    const Vector2 ap = anchoredPosition();
    return {ap.x + sizeDelta_.x * (1.f - pivot_.x), ap.y + sizeDelta_.y * (1.f - pivot_.y)};
}

// Moves the lower-left corner and holds the upper-right one. With size 100, pivot 0.5 and anchored
// position 0, offsetMin is -50; setting -30 gives an offset of 20, position 10 and size 80, so
// offsetMax stays 50.
void RectTransform::SetOffsetMin(Vector2 v) {
    const Vector2 offset = v - offsetMin();
    anchoredPosition_ = anchoredPosition_ + Vector2{offset.x * (1.f - pivot_.x), offset.y * (1.f - pivot_.y)};
    sizeDelta_ = sizeDelta_ - offset;
    ApplyTree();
}

// Mirror of SetOffsetMin: the pivot shifts by its own fraction of the growth, which holds
// offsetMin.
void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 offset = v - offsetMax();
    anchoredPosition_ = anchoredPosition_ + Vector2{offset.x * pivot_.x, offset.y * pivot_.y};
    sizeDelta_ = sizeDelta_ + offset;
    ApplyTree();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {Vector3{r.xMin(), r.yMin(), 0.f}, Vector3{r.xMin(), r.yMax(), 0.f},
            Vector3{r.xMax(), r.yMax(), 0.f}, Vector3{r.xMax(), r.yMin(), 0.f}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    Sync();
    std::array<Vector3, 4> corners = GetLocalCorners();
    const Transform& t = transform();
    for (Vector3& c : corners)
        c = t.TransformPoint(c);
    return corners;
}

// Solves the sum in rect() for sizeDelta: 300 wide in a parent of 800 with anchors 0 and 0.5 needs
// 300 - 400 = -100.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Rect parent = parentRect();
    Vector2 sd = sizeDelta_;
    if (axis == Axis::Horizontal)
        sd.x = size - parent.width * (anchorMax_.x - anchorMin_.x);
    else
        sd.y = size - parent.height * (anchorMax_.y - anchorMin_.y);
    SetSizeDelta(sd);
}

// Both anchors on the axis collapse onto the edge, so sizeDelta is the full size there; the other
// axis is untouched. Right edge, inset 10, size 100, pivot 0.5: position -10 - 50 = -60.
void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    Sync();
    const bool vertical = edge == Edge::Top || edge == Edge::Bottom;
    const bool fromMax = edge == Edge::Top || edge == Edge::Right;
    const float anchor = fromMax ? 1.f : 0.f;
    if (vertical) {
        anchorMin_.y = anchorMax_.y = anchor;
        sizeDelta_.y = size;
        anchoredPosition_.y = fromMax ? -inset - size * (1.f - pivot_.y) : inset + size * pivot_.y;
    } else {
        anchorMin_.x = anchorMax_.x = anchor;
        sizeDelta_.x = size;
        anchoredPosition_.x = fromMax ? -inset - size * (1.f - pivot_.x) : inset + size * pivot_.x;
    }
    ApplyTree();
}

Vector3 RectTransform::position() const {
    Sync();
    return transform().position();
}

// Once the component has synced, the move shows up as a changed local x or y, which Sync turns
// into a new anchored position.
void RectTransform::SetPosition(const Vector3& p) {
    transform().SetPosition(p);
    Sync();
}

void RectTransform::Register(TypeRegistry& r) {
    r.Component<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin_)
        .Field("anchorMax", &RectTransform::anchorMax_)
        .Field("pivot", &RectTransform::pivot_)
        .Field("anchoredPosition", &RectTransform::anchoredPosition_)
        .Field("sizeDelta", &RectTransform::sizeDelta_);
}

} // namespace engine
