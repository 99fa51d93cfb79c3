/*
 * Finds the graphic on the same object and forwards rebuild requests to it; without a graphic,
 * nothing happens.
 */
#include "engine/ui/MeshModifier.h"

#include "engine/ui/Graphic.h"

namespace engine {

Graphic* MeshModifier::graphic() const {
    return GetComponent<Graphic>();
}

void MeshModifier::SetVerticesDirty() const {
    if (Graphic* g = graphic())
        g->SetVerticesDirty();
}

} // namespace engine
