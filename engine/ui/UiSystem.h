#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutFingerprint.h"

#include <cstdint>
#include <unordered_map>

#include <vector>

namespace engine {

class Canvas;

// The UI's place in the frame loop: pointer events before the updates, layout and canvas
// placement after the late updates (and on demand). Holds the screen size and the live canvases.
class UiSystem final : public EngineSystem {
public:
    UiSystem();
    ~UiSystem() override;

    // The current engine's UI system, installed on first use; nullptr without an engine.
    static UiSystem* Current();

    void PreUpdate() override;
    void PostLateUpdate() override;

    // Places every root canvas, then lays out every root canvas whose layout inputs changed since
    // its last layout here.
    void UpdateCanvases();
    // Screen size in pixels.
    Vector2 screenSize() const { return screen_; }
    // Sets the screen size and re-places the canvases.
    void SetScreenSize(Vector2 size);
    // The pointer event dispatcher.
    EventSystem& eventSystem() { return events_; }
    // The enabled canvases, in the order they were enabled.
    std::vector<Canvas*> canvases() const;

    // Canvas bookkeeping (Canvas calls these from OnEnable / OnDisable).
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);

private:
    Vector2 screen_{1248.f, 2688.f};
    EventSystem events_;
    std::vector<Ref<Canvas>> canvases_;
    std::unordered_map<int32_t, LayoutFingerprint> layouts_; // by canvas instance id
};

} // namespace engine
