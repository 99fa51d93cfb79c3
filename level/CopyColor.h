#pragma once

#include "engine/core/Ref.h"
#include "game/KXBehaviour.h"

namespace engine {
class MeshRenderer;
}

namespace Karvex {

// Paints its own material with the colour of a material of another renderer, before its first frame.
class CopyColor : public KXBehaviour {
public:
    // Slot of `toCopy` read.
    int indexMaterial = 0;
    // The renderer copied.
    engine::Ref<engine::MeshRenderer> toCopy;

    void Start() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
