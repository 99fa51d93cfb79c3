#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/ui/UiCamera.h"

namespace engine {

class Graphic;

// One graphic under a pointer.
struct RaycastResult {
    Ref<GameObject> gameObject; // the object of the graphic hit
    Ref<Graphic> graphic;       // the graphic hit
    int sortingOrder = 0;       // its root canvas's order
    int depth = 0;              // drawing order inside the canvas (higher is on top)
    Vector3 worldPosition;      // the point hit on the graphic's plane
    Ref<UiCamera> camera;       // the camera of its canvas (empty for overlays)
    bool isValid() const { return static_cast<bool>(gameObject); }
};

} // namespace engine
