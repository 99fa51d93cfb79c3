#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "game/KXBehaviour.h"
#include "level/WallHide.h"

#include <vector>

namespace Karvex {

// Walls that turn see-through near the player: each material's alpha drops by up to 0.8, in
// proportion to how close the player is within `distance` of the wall.
//
// Rules:
// - The fade works on the renderer's own material copies (Renderer::materials()), switched to
//   the transparent render mode, so shared materials are never changed.
// - With `init` the walls come from `wallsToInit`; otherwise the `walls` set in the editor are
//   used and their colours are captured the same way when it wakes.
class HideWall : public KXBehaviour {
public:
    // Alpha taken off at the full fade.
    engine::Color _alpha{0.f, 0.f, 0.f, 0.8f};
    // Build `walls` from `wallsToInit`.
    bool init = true;
    // Distance at which the fade starts.
    float distance = 10.f;
    // The walls' transforms.
    std::vector<engine::Ref<engine::Transform>> wallsToInit;
    // The faded walls.
    std::vector<WallHide> walls;

    void Awake() override;
    void Update() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
