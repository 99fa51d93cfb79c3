#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;
class TypeRegistry;

// A scroll view: the content moves inside the viewport (its own rectangle when none is set) by
// dragging, with inertia and an elastic or clamped edge. Put a RectMask2D on the viewport to clip.
// Normalised positions: (0, 0) shows the bottom-left end, vertical 1 the top.
class ScrollRect final : public Behaviour,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
public:
    // What happens past the ends.
    enum class MovementType { Unrestricted, Elastic, Clamped };

    ScrollRect() = default;

    void OnDisable() override;
    void LateUpdate() override;

    // The moving content.
    RectTransform* content() const { return content_.Get(); }
    void SetContent(RectTransform* r) { content_ = r; }
    // The visible window (nullptr: the scroll rect's own rectangle).
    RectTransform* viewport() const { return viewport_.Get(); }
    void SetViewport(RectTransform* r) { viewport_ = r; }
    bool horizontal = true;                            // scrolls along x
    bool vertical = true;                              // scrolls along y
    MovementType movementType = MovementType::Elastic; // behaviour past the ends
    float elasticity = 0.1f;                           // seconds to spring back
    bool inertia = true;                               // keeps moving after a drag
    float decelerationRate = 0.135f;                   // velocity kept per second
    // Raised with the normalised position when the content moved.
    UiEvent<Vector2> onValueChanged;

    // Content speed in canvas units per second.
    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    // Stops inertia at once.
    void StopMovement() { velocity_ = Vector2::Zero(); }
    // Scroll position, 0..1 per axis.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

private:
    struct Bounds2 {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
    };
    RectTransform* ViewRect() const;
    Bounds2 ViewBounds() const;
    Bounds2 ContentBounds() const;
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 p);
    void SetNormalizedPosition(float value, int axis);

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 pointerStartLocal_;
    Vector2 contentStartPosition_;
    Vector2 prevPosition_;
    bool hasPrev_ = false;
};

} // namespace engine
