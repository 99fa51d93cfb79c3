#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/math/Rect.h"

#include <optional>

namespace engine {
class Camera;
class Engine;
class UiDrawList;
struct InScenePlacement;
} // namespace engine

namespace app {

// Shows where the in-scene ads are: each placement of the in-scene ad service as a plain board
// marked "AD" at the point its camera (else the main camera) projects it to, sized by its world
// size at that depth. A touch that begins on a board is a click on it (the service decides
// whether clicks count). Drawn by the UI drawer under the full-screen ad overlay.
class InSceneAdOverlay final : public engine::EngineSystem {
public:
    explicit InSceneAdOverlay(engine::Engine& engine) : engine_(engine) {}

    // Adds the overlay to `engine` and to its UI drawer (once).
    static InSceneAdOverlay& Install(engine::Engine& engine);

    // The board of a placement in frame pixels from the top-left corner; none when it is behind
    // the camera or there is no camera.
    std::optional<engine::Rect> BoardOf(const engine::InScenePlacement& placement, int width,
                                        int height) const;
    // The board colour.
    static constexpr float kBoard[4] = {0.98f, 0.86f, 0.1f, 1.f};
    // Adds the boards to a frame's drawing.
    void Draw(engine::UiDrawList& list, int width, int height) const;

    // Turns touches that begin on a board into clicks.
    void PostLateUpdate() override;

private:
    engine::Camera* camera() const;
    engine::Engine& engine_;
};

} // namespace app
