/*
 * Collects input events in a queue and turns them, once per frame, into the touch, button and key
 * states that other code reads. ProcessFrame clears last frame's transitions, joins carried,
 * injected and polled events in that order, applies them one by one, then publishes touches_ and
 * runs the gestures. Apply and its helpers return false when the target already changed this
 * frame; the event then moves to carried_, and its group is blocked so that later events of the
 * same group wait behind it. Button, key and touch queries therefore show the state of the last
 * ProcessFrame, not of events queued since.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/InputSource.h"

#include <algorithm>

namespace engine {

namespace {
// Groups of the per-frame deferral: an event waits when its target already changed this frame.
enum Group { kTouch, kMouse, kKey };

size_t KeyIndex(KeyCode key) {
    return static_cast<size_t>(key);
}
bool ValidKey(KeyCode key) {
    return key != KeyCode::None && KeyIndex(key) < static_cast<size_t>(KeyCode::Count);
}
} // namespace

InputSystem::InputSystem() = default;
InputSystem::~InputSystem() = default;

InputSystem& InputSystem::Of(Engine& engine) {
    if (auto* existing = engine.GetSystem<InputSystem>())
        return *existing;
    return *engine.AddSystem(std::make_unique<InputSystem>());
}

InputSystem* InputSystem::Current() {
    Engine* engine = Engine::Current();
    return engine ? &Of(*engine) : nullptr;
}

void InputSystem::Inject(const InputEvent& event) {
    injected_.push_back(event);
}

void InputSystem::AddSource(std::shared_ptr<InputSource> source) {
    if (source)
        sources_.push_back(std::move(source));
}

void InputSystem::RemoveSource(const InputSource* source) {
    std::erase_if(sources_, [source](const std::shared_ptr<InputSource>& s) { return s.get() == source; });
}

void InputSystem::SetScreenSize(int pixelWidth, int pixelHeight) {
    pixelWidth_ = std::max(1, pixelWidth);
    pixelHeight_ = std::max(1, pixelHeight);
}

void InputSystem::SetWindowSize(int width, int height) {
    // Kept at 1 or more because WindowToPixels and the resize handling divide by these.
    windowWidth_ = std::max(1, width);
    windowHeight_ = std::max(1, height);
}

const Touch* InputSystem::FindTouch(int fingerId) const {
    for (const Touch& t : touches_)
        if (t.fingerId == fingerId)
            return &t;
    return nullptr;
}

bool InputSystem::GetMouseButton(int button) const {
    return button >= 0 && button < kMouseButtons && buttons_[static_cast<size_t>(button)].held;
}
bool InputSystem::GetMouseButtonDown(int button) const {
    return button >= 0 && button < kMouseButtons && buttons_[static_cast<size_t>(button)].down;
}
bool InputSystem::GetMouseButtonUp(int button) const {
    return button >= 0 && button < kMouseButtons && buttons_[static_cast<size_t>(button)].up;
}
bool InputSystem::GetKey(KeyCode key) const {
    return ValidKey(key) && keys_[KeyIndex(key)].held;
}
bool InputSystem::GetKeyDown(KeyCode key) const {
    return ValidKey(key) && keys_[KeyIndex(key)].down;
}
bool InputSystem::GetKeyUp(KeyCode key) const {
    return ValidKey(key) && keys_[KeyIndex(key)].up;
}

void InputSystem::ApplicationPause(bool paused) {
    if (paused)
        Inject(InputEvent::CancelAll());
}

InputSystem::Finger* InputSystem::Find(int fingerId) {
    for (Finger& f : fingers_)
        if (f.touch.fingerId == fingerId)
            return &f;
    return nullptr;
}

// An id counts as taken while the mouse holds it, while its touch is still in fingers_ (an ended
// one stays until the next frame), or while SDL has it mapped, which covers a finger whose down is
// still queued. With 0 in fingers_ and 1 mapped, the result is 2.
int InputSystem::LowestFreeFinger() const {
    for (int id = 0;; ++id) {
        bool used = id == mouseFinger_;
        for (const Finger& f : fingers_)
            used = used || f.touch.fingerId == id;
        for (const auto& [sdl, mapped] : sdlFingers_)
            used = used || mapped == id;
        if (!used)
            return id;
    }
}

// False means the event has to wait for the next frame; true means it is used up. A press and
// release arriving in one frame thus show as down in one frame and up in the next.
bool InputSystem::ApplySwitch(Switch& s, bool press) {
    if (press == s.held)
        return true; // a repeat or a stray release changes nothing
    if (s.changed)
        return false;
    s.held = press;
    (press ? s.down : s.up) = true;
    s.changed = true;
    return true;
}

// Same contract as ApplySwitch: false defers the event. Moves and lifts for a finger that isn't
// down are used up without effect.
bool InputSystem::ApplyTouch(InputEvent::Kind kind, int finger, Vector2 at) {
    Finger* f = Find(finger);
    const bool finished =
        f && (f->touch.phase == TouchPhase::Ended || f->touch.phase == TouchPhase::Canceled);
    // A finger that began or ended this frame takes nothing more, not even a move, so the Began
    // position stays where the finger landed.
    if (f && f->changed)
        return false;
    switch (kind) {
    case InputEvent::Kind::TouchDown:
        if (f && !finished) {
            f->touch.position = at; // a second down means we missed the lift: keep the touch going
            return true;
        }
        fingers_.push_back({});
        f = &fingers_.back();
        f->touch.fingerId = finger;
        f->touch.position = f->touch.startPosition = f->frameStart = at;
        f->touch.phase = TouchPhase::Began;
        f->lastChange = now_;
        f->changed = true;
        return true;
    case InputEvent::Kind::TouchMove:
        // Doesn't set changed, so several moves in one frame merge into the last position and a
        // lift can still follow.
        if (f && !finished)
            f->touch.position = at;
        return true;
    case InputEvent::Kind::TouchUp:
    case InputEvent::Kind::TouchCancel:
        if (!f || finished)
            return true;
        if (kind == InputEvent::Kind::TouchUp)
            f->touch.position = at;
        f->touch.phase = kind == InputEvent::Kind::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
        f->changed = true;
        return true;
    default:
        return true;
    }
}

bool InputSystem::Apply(const InputEvent& e) {
    using K = InputEvent::Kind;
    switch (e.kind) {
    case K::TouchDown:
    case K::TouchMove:
    case K::TouchUp:
    case K::TouchCancel:
        return ApplyTouch(e.kind, e.id, e.position);
    case K::MouseMove:
        if (buttons_[0].changed)
            return false; // the mouse touch began or ended this frame: its move belongs to the next
        mousePosition_ = e.position;
        if (mouseFinger_ >= 0)
            ApplyTouch(K::TouchMove, mouseFinger_, e.position);
        return true;
    case K::MouseDown:
    case K::MouseUp: {
        if (e.id < 0 || e.id >= kMouseButtons)
            return true;
        Switch& b = buttons_[static_cast<size_t>(e.id)];
        const bool press = e.kind == K::MouseDown;
        if (!ApplySwitch(b, press))
            return false;
        mousePosition_ = e.position;
        if (e.id == 0 && b.changed) {
            if (press) {
                // The id is free, so the down below starts a new touch and can't be deferred.
                mouseFinger_ = LowestFreeFinger();
                ApplyTouch(K::TouchDown, mouseFinger_, e.position);
            } else if (mouseFinger_ >= 0) {
                ApplyTouch(K::TouchUp, mouseFinger_, e.position);
                mouseFinger_ = -1;
            }
        }
        return true;
    }
    case K::KeyDown:
    case K::KeyUp:
        if (!ValidKey(e.key))
            return true;
        return ApplySwitch(keys_[KeyIndex(e.key)], e.kind == K::KeyDown);
    case K::CancelAll:
        // Expanded in ProcessFrame.
        return true;
    }
    return true;
}

// A tap that arrives whole in one frame takes three calls: Began, then Ended from the carried
// lift, then the touch is removed.
void InputSystem::ProcessFrame() {
    now_ = Engine::Current() ? Time::UnscaledTime() : 0.0;

    // Must run before the phases are reset below, which would turn an ended touch back into a
    // stationary one.
    std::erase_if(fingers_, [](const Finger& f) {
        return f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled;
    });
    for (Finger& f : fingers_) {
        f.frameStart = f.touch.position;
        f.touch.phase = TouchPhase::Stationary;
        f.touch.deltaPosition = Vector2::Zero();
        f.changed = false;
    }
    for (Switch& s : keys_)
        s.down = s.up = s.changed = false;
    for (Switch& s : buttons_)
        s.down = s.up = s.changed = false;

    // Carried events are older, so they go first; the clear makes sure the moved-from vector is
    // empty.
    std::vector<InputEvent> events = std::move(carried_);
    carried_.clear();
    const size_t carried = events.size();
    events.insert(events.end(), injected_.begin(), injected_.end());
    injected_.clear();
    // Iterates over a copy so that a source can add or remove sources from its Poll, and stays
    // alive until it returns.
    for (const auto& source : std::vector<std::shared_ptr<InputSource>>(sources_))
        source->Poll(events);
    if (tap_)
        for (size_t i = carried; i < events.size(); ++i)
            tap_(events[i]);

    blocked_.clear();
    // Names the queue an event waits in. Mouse events share one group because moves and clicks
    // must keep their order; each finger and each key has its own.
    auto groupOf = [](const InputEvent& e) -> std::pair<int, int> {
        using K = InputEvent::Kind;
        switch (e.kind) {
        case K::TouchDown:
        case K::TouchMove:
        case K::TouchUp:
        case K::TouchCancel:
            return {kTouch, e.id};
        case K::KeyDown:
        case K::KeyUp:
            return {kKey, static_cast<int>(e.key)};
        default:
            return {kMouse, 0};
        }
    };
    auto defer = [&](const InputEvent& e) {
        carried_.push_back(e);
        blocked_.push_back(groupOf(e));
    };
    for (const InputEvent& e : events) {
        if (e.kind == InputEvent::Kind::CancelAll) {
            // Built from the state at this point, then sent through the usual path: a key pressed
            // earlier in this frame has its release deferred, so the press is still seen.
            std::vector<InputEvent> releases;
            // The mouse's touch is canceled too; its button release then only updates the button.
            for (const Finger& f : fingers_)
                releases.push_back(InputEvent::TouchCancel(f.touch.fingerId));
            for (size_t k = 0; k < keys_.size(); ++k)
                if (keys_[k].held)
                    releases.push_back(InputEvent::KeyUp(static_cast<KeyCode>(k)));
            for (int b = 0; b < kMouseButtons; ++b)
                if (buttons_[static_cast<size_t>(b)].held)
                    releases.push_back(InputEvent::MouseUp(b, mousePosition_));
            sdlFingers_.clear();
            for (const InputEvent& r : releases) {
                const bool waiting =
                    std::find(blocked_.begin(), blocked_.end(), groupOf(r)) != blocked_.end();
                if (waiting || !Apply(r))
                    defer(r);
            }
            continue;
        }
        // Without the blocked test a later event could overtake a deferred one. For down, up, down
        // of a key in one frame, the up waits, and the second down would then match held and be
        // lost.
        const bool waiting = std::find(blocked_.begin(), blocked_.end(), groupOf(e)) != blocked_.end();
        if (waiting || !Apply(e))
            defer(e);
    }

    touches_.clear();
    touches_.reserve(fingers_.size());
    for (Finger& f : fingers_) {
        if (f.touch.phase != TouchPhase::Began)
            f.touch.deltaPosition = f.touch.position - f.frameStart;
        if (f.touch.phase == TouchPhase::Stationary && f.touch.position != f.frameStart)
            f.touch.phase = TouchPhase::Moved;
        // Time since the touch last changed phase or moved; a stationary touch keeps the old
        // value. Began at 1.00 s, still, then moved at 1.05 s gives 0.05.
        if (f.touch.phase != TouchPhase::Stationary) {
            f.touch.deltaTime = static_cast<float>(now_ - f.lastChange);
            f.lastChange = now_;
        }
        touches_.push_back(f.touch);
    }
    gestures_.Process(touches_);
}

} // namespace engine
