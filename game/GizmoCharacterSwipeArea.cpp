/*
 * Turns pointer drags into rotation of the preview object: pointer down opens the drag, each drag
 * event adds a turn, and pointer up closes it.
 */
#include "game/GizmoCharacterSwipeArea.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Screen.h"
#include "engine/ui/PointerEventData.h"

namespace Karvex {

// Drops the turn left from the last time the area was shown.
void GizmoCharacterSwipeArea::OnEnable() {
    if (objectToRotate)
        objectToRotate->SetRotation(engine::Quaternion::Identity());
}

void GizmoCharacterSwipeArea::OnPointerDown(engine::PointerEventData& data) {
    isDragging = true;
    dragStartPosition = data.position;
}

void GizmoCharacterSwipeArea::OnPointerUp(engine::PointerEventData& /*data*/) {
    isDragging = false;
}

void GizmoCharacterSwipeArea::OnDrag(engine::PointerEventData& data) {
    if (!isDragging || !objectToRotate)
        return;
    // The width is the divisor below, so a zero width must leave early.
    const float width = static_cast<float>(engine::Screen::width());
    if (width <= 0.f)
        return;
    // With a speed of 5 and a width of 1080, moving 540 pixels right gives 5 * (-540 / 1080) =
    // -2.5 degrees.
    const float degrees = rotationSpeed * (-data.delta.x / width);
    objectToRotate->Rotate(engine::Vector3::Up(), degrees, engine::Space::World);
}

void GizmoCharacterSwipeArea::Register(engine::TypeRegistry& r) {
    r.Component<GizmoCharacterSwipeArea>("GizmoCharacterSwipeArea")
        .Field("objectToRotate", &GizmoCharacterSwipeArea::objectToRotate)
        .Field("rotationSpeed", &GizmoCharacterSwipeArea::rotationSpeed);
}

} // namespace Karvex
