#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

// What pointer handlers receive. Positions and deltas are screen pixels.
struct PointerEventData {
    int pointerId = 0;                   // the pointer (finger) id
    Vector2 position;                    // where the pointer is now
    Vector2 delta;                       // movement since the previous sample
    Vector2 pressPosition;               // where it was pressed
    RaycastResult pointerCurrentRaycast; // the top-most graphic under it now
    RaycastResult pointerPressRaycast;   // the top-most graphic under it when pressed
    Ref<GameObject> pointerPress;        // the object that took the press
    Ref<GameObject> pointerDrag;         // the object that takes the drag
    bool dragging = false;               // a drag began and has not ended
    bool eligibleForClick = false;       // release over the pressed object will click
    bool used = false;                   // a handler marked it handled

    // The camera of the canvas that took the press (nullptr for overlays).
    UiCamera* pressEventCamera() const { return pointerPressRaycast.camera.Get(); }
    // Marks the event handled.
    void Use() { used = true; }
};

} // namespace engine
