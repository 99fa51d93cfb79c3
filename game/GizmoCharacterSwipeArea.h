#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerHandlers.h"
#include "game/KXBehaviour.h"

namespace engine {
class Transform;
}

namespace Karvex {

// A drag area over the preview character: a horizontal drag turns it about the world's up axis,
// `rotationSpeed` degrees per screen width, the other way round from the finger.
class GizmoCharacterSwipeArea : public KXBehaviour,
                                public engine::IPointerDownHandler,
                                public engine::IPointerUpHandler,
                                public engine::IDragHandler {
public:
    // What turns.
    engine::Ref<engine::Transform> objectToRotate;
    // Degrees per full screen width of drag.
    float rotationSpeed = 5.f;
    // Run time: between pointer down and up, and where the drag began.
    bool isDragging = false;
    engine::Vector2 dragStartPosition;

    void OnEnable() override;
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
