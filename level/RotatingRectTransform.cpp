/*
 * Turns the referenced rectangle in its own space each frame, and removes the object at wake when
 * no rectangle is set.
 */
#include "level/RotatingRectTransform.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace Karvex {

void RotatingRectTransform::Awake() {
    if (!rectTransform) {
        // KXBehaviour's own wake-up is skipped for an object about to go.
        engine::Destroy(&gameObject());
        return;
    }
    KXBehaviour::Awake();
}

void RotatingRectTransform::Update() {
    // The weights are not normalised: (0, 0, 1) at 90 gives 1.8 degrees in a 0.02 s frame, (0, 0,
    // 2) twice that.
    if (rectTransform)
        rectTransform->transform().Rotate(rotationAxis * (rotationSpeed * engine::Time::DeltaTime()),
                                          engine::Space::Self);
}

void RotatingRectTransform::Register(engine::TypeRegistry& r) {
    r.Component<RotatingRectTransform>("RotatingRectTransform")
        .Field("rectTransform", &RotatingRectTransform::rectTransform)
        .Field("rotationAxis", &RotatingRectTransform::rotationAxis)
        .Field("rotationSpeed", &RotatingRectTransform::rotationSpeed);
}

} // namespace Karvex
