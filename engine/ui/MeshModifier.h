#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class Graphic;
class VertexHelper;

// A component that reshapes the mesh of the graphic on its object each time that mesh is built
// (while the modifier is active and enabled). Changing its settings should call SetVerticesDirty.
class MeshModifier : public Behaviour {
public:
    // Edits the freshly built mesh in place.
    virtual void ModifyMesh(VertexHelper& mesh) = 0;

    void OnEnable() override { SetVerticesDirty(); }
    void OnDisable() override { SetVerticesDirty(); }

    // The graphic on the same object, or nullptr.
    Graphic* graphic() const;
    // Asks the graphic to rebuild its mesh.
    void SetVerticesDirty() const;

protected:
    MeshModifier() = default;
};

} // namespace engine
