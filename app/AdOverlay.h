#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/math/Rect.h"

namespace engine {
class Engine;
class SimulatedMediation;
class UiDrawList;
} // namespace engine

namespace app {

// Shows the desktop ad stand-in on screen: a full-screen ad as a dark overlay with its kind, a
// countdown and a close button (a tap on it, or Escape, calls CloseAd), and the banner as a strip
// along the bottom while it is shown. Drawn by the UI drawer above the UI.
class AdOverlay final : public engine::EngineSystem {
public:
    explicit AdOverlay(engine::Engine& engine) : engine_(engine) {}

    // Adds the overlay to `engine` and to its UI drawer (once).
    static AdOverlay& Install(engine::Engine& engine);

    // True while a full-screen ad covers the screen (the UI then gets no new presses).
    bool covering() const;
    // The close button of a `width` x `height` frame, in pixels from the top-left corner.
    static engine::Rect CloseButton(int width, int height);
    // Height of the banner strip in a frame `height` pixels tall.
    static float BannerHeight(int height);
    // Adds the ad state to a frame's drawing.
    void Draw(engine::UiDrawList& list, int width, int height) const;

    // Closes the ad when its close button was tapped or Escape pressed this frame.
    void PostLateUpdate() override;

private:
    engine::SimulatedMediation* mediation() const;

    engine::Engine& engine_;
};

} // namespace app
