/*
 * Translates SDL events into the engine's input events. HandleSdlEvent filters each event,
 * converts its coordinates to bottom-left pixels and injects the result, which takes effect in the
 * next ProcessFrame; a window size change is the exception and applies at once. SDL finger ids are
 * mapped to small ids from the down event to the up event through sdlFingers_, which
 * LowestFreeFinger also reads.
 */
#include "engine/input/InputSystem.h"

#include <SDL.h>

namespace engine {

namespace {

// The three ranges count on KeyCode listing its letters, digits and function keys in unbroken
// order: SDLK_c is A + 2. None means the key isn't used.
KeyCode KeyFromSdl(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_RETURN:
        return KeyCode::Return;
    case SDLK_ESCAPE:
        return KeyCode::Escape;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    case SDLK_RCTRL:
        return KeyCode::RightControl;
    case SDLK_LALT:
        return KeyCode::LeftAlt;
    case SDLK_RALT:
        return KeyCode::RightAlt;
    default:
        return KeyCode::None;
    }
}

// SDL numbers the middle button before the right one, so the ids can't be passed through; -1
// stands for an unused button.
int ButtonFromSdl(uint8_t button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

} // namespace

Vector2 InputSystem::WindowToPixels(float x, float y) const {
    // SDL counts from the top-left in window units; we count pixels from the bottom-left.
    const float sx = static_cast<float>(pixelWidth_) / static_cast<float>(windowWidth_);
    // With a 624 x 1344 window and 1248 x 2688 pixels both scales are 2, so (100, 200) becomes
    // (200, 2688 - 400) = (200, 2288).
    const float sy = static_cast<float>(pixelHeight_) / static_cast<float>(windowHeight_);
    return {x * sx, static_cast<float>(pixelHeight_) - y * sy};
}

// Only a down creates a mapping. A second down with a known id gets the same finger back, and a
// motion or lift without one gets -1.
int InputSystem::SdlFinger(int64_t sdlId, bool create) {
    for (const auto& [id, mapped] : sdlFingers_)
        if (id == sdlId)
            return mapped;
    if (!create)
        return -1;
    const int mapped = LowestFreeFinger();
    sdlFingers_.emplace_back(sdlId, mapped);
    return mapped;
}

bool InputSystem::HandleSdlEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEMOTION:
        // Mouse events that SDL makes up from touches would double every finger.
        if (event.motion.which == SDL_TOUCH_MOUSEID)
            return false;
        Inject(InputEvent::MouseMove(
            WindowToPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y))));
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int button = ButtonFromSdl(event.button.button);
        if (event.button.which == SDL_TOUCH_MOUSEID || button < 0)
            return false;
        const Vector2 at =
            WindowToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        Inject(event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::MouseDown(button, at)
                                                 : InputEvent::MouseUp(button, at));
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Touches that SDL makes up from the mouse: the mouse is already a touch of its own.
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID)
            return false;
        const int64_t sdlId = static_cast<int64_t>(event.tfinger.fingerId);
        const int finger = SdlFinger(sdlId, event.type == SDL_FINGERDOWN);
        if (finger < 0)
            return false;
        // Finger coordinates are normalised to the window, top-left origin.
        const Vector2 at{event.tfinger.x * static_cast<float>(pixelWidth_),
                         (1.f - event.tfinger.y) * static_cast<float>(pixelHeight_)};
        if (event.type == SDL_FINGERDOWN) {
            Inject(InputEvent::TouchDown(finger, at));
        } else if (event.type == SDL_FINGERMOTION) {
            Inject(InputEvent::TouchMove(finger, at));
        } else {
            Inject(InputEvent::TouchUp(finger, at));
            // Done once the lift is queued, because SDL may use the id again for another finger.
            std::erase_if(sdlFingers_, [sdlId](const auto& entry) { return entry.first == sdlId; });
        }
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const KeyCode key = KeyFromSdl(event.key.keysym.sym);
        if (key == KeyCode::None)
            return false;
        // A held key needs no further events, but the repeat is still reported as handled.
        if (event.type == SDL_KEYDOWN && event.key.repeat != 0)
            return true;
        Inject(event.type == SDL_KEYDOWN ? InputEvent::KeyDown(key) : InputEvent::KeyUp(key));
        return true;
    }
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            // Keep the pixel density: the owner may follow up with SetScreenSize.
            const float sx = static_cast<float>(pixelWidth_) / static_cast<float>(windowWidth_);
            // Taken before SetWindowSize replaces the old sizes. From a 624 x 1344 window with
            // 1248 x 2688 pixels the density is 2, so a resize to 500 x 1000 gives 1000 x 2000
            // pixels.
            const float sy = static_cast<float>(pixelHeight_) / static_cast<float>(windowHeight_);
            SetWindowSize(event.window.data1, event.window.data2);
            // Uses the stored window size, which is at least 1; adding 0.5 rounds to the nearest
            // pixel instead of cutting off.
            SetScreenSize(static_cast<int>(static_cast<float>(windowWidth_) * sx + 0.5f),
                          static_cast<int>(static_cast<float>(windowHeight_) * sy + 0.5f));
            return true;
        }
        // Releases may go to another window from here on, so held keys and touches are canceled
        // instead of waiting for them.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            Inject(InputEvent::CancelAll());
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace engine
