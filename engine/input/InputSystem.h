#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"
#include "engine/input/PanRecognizer.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

union SDL_Event;

namespace engine {

class Engine;
class InputSource;

// Turns raw input events into the frame's touches, mouse buttons and keys, at the start of each
// frame (PreUpdate), then feeds the touches to the gesture recogniser.
//
// Events come from Inject, from the registered sources and from HandleSdlEvent (the window's
// event pump calls it). Each touch, button or key changes phase at most once per frame: an event
// that would change it again (a tap whose down and up arrive in one frame) waits for the next
// frame, so no Began, Ended or key press is ever lost. The mouse's left button is one more touch.
class InputSystem final : public EngineSystem {
public:
    InputSystem();
    ~InputSystem() override;

    // The input system of `engine`, added on first use.
    static InputSystem& Of(Engine& engine);
    // The current engine's input system (added on first use), or nullptr without an engine.
    static InputSystem* Current();

    // Queues an event for the next frame.
    void Inject(const InputEvent& event);
    // Adds a source polled every frame (null is ignored).
    void AddSource(std::shared_ptr<InputSource> source);
    // Removes a source.
    void RemoveSource(const InputSource* source);
    // Called with every new event as the frame takes it, before it is applied (the recorder uses it);
    // events carried over from an earlier frame are not passed again. Empty clears it.
    void SetEventTap(std::function<void(const InputEvent&)> tap) { tap_ = std::move(tap); }
    // Translates one SDL event into ours; true when it was an input event we use.
    bool HandleSdlEvent(const SDL_Event& event);

    // Size of the drawable area in pixels (the window owner sets it at creation and on resize).
    void SetScreenSize(int pixelWidth, int pixelHeight);
    // Size of the window in SDL's window units (differs from pixels on high-density screens).
    void SetWindowSize(int width, int height);
    int screenWidth() const { return pixelWidth_; }
    int screenHeight() const { return pixelHeight_; }

    // The touches of this frame, in the order they began.
    const std::vector<Touch>& touches() const { return touches_; }
    // The touch with `fingerId`, or nullptr.
    const Touch* FindTouch(int fingerId) const;
    // Last known mouse position (pixels, origin bottom-left).
    Vector2 mousePosition() const { return mousePosition_; }
    // Mouse button 0 (left), 1 (right) or 2 (middle) held / pressed this frame / released this frame.
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    // Key held / pressed this frame / released this frame.
    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;

    // The gesture library fed by these touches.
    PanRecognizer& gestures() { return gestures_; }

    // Applies the pending events and updates the gestures (PreUpdate does it every frame).
    void ProcessFrame();

    void PreUpdate() override { ProcessFrame(); }
    // Going to the background takes every finger and key away.
    void ApplicationPause(bool paused) override;

private:
    struct Finger {
        Touch touch;
        Vector2 frameStart;
        double lastChange = 0.0;
        bool changed = false; // changed phase this frame
    };
    struct Switch {
        bool held = false;
        bool down = false;
        bool up = false;
        bool changed = false;
    };
    static constexpr int kMouseButtons = 3;

    bool Apply(const InputEvent& event);
    bool ApplyTouch(InputEvent::Kind kind, int finger, Vector2 at);
    static bool ApplySwitch(Switch& s, bool press);
    Finger* Find(int fingerId);
    int LowestFreeFinger() const;
    Vector2 WindowToPixels(float x, float y) const;
    int SdlFinger(int64_t sdlId, bool create);

    std::vector<InputEvent> injected_;
    std::vector<InputEvent> carried_;
    std::function<void(const InputEvent&)> tap_;
    std::vector<std::shared_ptr<InputSource>> sources_;
    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;
    std::array<Switch, static_cast<size_t>(KeyCode::Count)> keys_{};
    std::array<Switch, kMouseButtons> buttons_{};
    std::vector<std::pair<int, int>> blocked_; // (kind group, id) deferred for the rest of this frame
    std::vector<std::pair<int64_t, int>> sdlFingers_;
    int mouseFinger_ = -1;
    Vector2 mousePosition_;
    double now_ = 0.0;
    int pixelWidth_ = 1248;
    int pixelHeight_ = 2688;
    int windowWidth_ = 1248;
    int windowHeight_ = 2688;
    PanRecognizer gestures_;
};

} // namespace engine
