#pragma once

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <array>
#include <cstdint>

namespace engine {

class TypeRegistry;

// The rectangle of a UI element, kept beside the object's Transform (Transform is final and
// physics and rendering read it directly). The Transform's local position stays the truth for
// where the pivot is: the anchored position is stored, written into the local position
// whenever anchors, pivot, size or the parent's rectangle change, and taken back from it when
// other code moves the Transform (world position tweens, SetParent keeping the world pose).
// Units are canvas units; the parent rectangle comes from the parent's RectTransform (a parent
// without one counts as an empty rectangle at its origin). When the component first syncs, its
// stored anchored position wins over the Transform, so documents and clones place it.
class RectTransform final : public Component {
public:
    // An axis of the rectangle.
    enum class Axis { Horizontal = 0, Vertical = 1 };
    // An edge of the parent rectangle.
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform() = default;

    void Awake() override;

    // Lower-left anchor, as a fraction of the parent rectangle.
    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 v);
    // Upper-right anchor, as a fraction of the parent rectangle.
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 v);
    // The point the rectangle turns and scales about, as a fraction of its own size.
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 v);
    // The pivot's offset from the anchors' reference point.
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 v);
    // The size beyond what the anchors span.
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v);
    // Sets anchors, pivot and size delta together, with one pass over the subtree (none when
    // nothing changed).
    void SetAnchorsPivotAndSize(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 sizeDelta);
    // Lower-left corner's offset from the lower-left anchor.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 v);
    // Upper-right corner's offset from the upper-right anchor.
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 v);

    // The rectangle in its own local space (origin at the pivot).
    Rect rect() const;
    // The rectangle of the parent's RectTransform (empty when there is none).
    Rect parentRect() const;
    // The parent's RectTransform, or nullptr.
    RectTransform* parentRectTransform() const;
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    // Corners in local space, same order.
    std::array<Vector3, 4> GetLocalCorners() const;
    // Sets the size along `axis` keeping the anchors (writes sizeDelta).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one parent edge at `inset` from it with `size` along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // World position of the pivot (forwards to the Transform, after pending layout writes).
    Vector3 position() const;
    void SetPosition(const Vector3& p);

    // Writes the anchored position into the Transform for the current parent rectangle, then does
    // the same for every descendant (after the parent rectangle changed).
    void ApplyTree();
    // Brings the stored anchored position in line with the Transform (see the class comment).
    void Sync() const;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

private:
    Vector2 AnchorReference(const Rect& parent) const;
    void Push() const;
    void ApplyChildren();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.f, 100.f};
    mutable Vector2 anchoredPosition_{0.f, 0.f};
    mutable Vector2 lastLocal_{0.f, 0.f}; // the local x, y this component last wrote or read
    mutable int32_t lastParentId_ = 0;
    mutable bool synced_ = false;
};

} // namespace engine
