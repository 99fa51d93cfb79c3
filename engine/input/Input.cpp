/*
 * Forwards each static query to the current InputSystem. The system is looked up anew on every
 * call and nothing is kept here, so the answers follow whichever engine is current. Without one,
 * each query gives a neutral result.
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

#include <string>

namespace engine {

int Input::touchCount() {
    InputSystem* s = InputSystem::Current();
    return s ? static_cast<int>(s->touches().size()) : 0;
}

Touch Input::GetTouch(int index) {
    InputSystem* s = InputSystem::Current();
    // The missing system is tested first, since the size check would dereference it. Negative
    // indices must be refused before the cast below, which would turn -1 into a huge value.
    if (!s || index < 0 || index >= static_cast<int>(s->touches().size())) {
        // Also logged without a system, then with a touchCount of 0.
        Log::Error("Input.GetTouch: index " + std::to_string(index) + " is out of range (touchCount " +
                   std::to_string(s ? s->touches().size() : 0) + ")");
        return {};
    }
    return s->touches()[static_cast<size_t>(index)];
}

Vector3 Input::mousePosition() {
    InputSystem* s = InputSystem::Current();
    return s ? Vector3(s->mousePosition().x, s->mousePosition().y, 0.f) : Vector3::Zero();
}

bool Input::GetMouseButton(int button) {
    InputSystem* s = InputSystem::Current();
    return s && s->GetMouseButton(button);
}
bool Input::GetMouseButtonDown(int button) {
    InputSystem* s = InputSystem::Current();
    return s && s->GetMouseButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
    InputSystem* s = InputSystem::Current();
    return s && s->GetMouseButtonUp(button);
}
bool Input::GetKey(KeyCode key) {
    InputSystem* s = InputSystem::Current();
    return s && s->GetKey(key);
}
bool Input::GetKeyDown(KeyCode key) {
    InputSystem* s = InputSystem::Current();
    return s && s->GetKeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    InputSystem* s = InputSystem::Current();
    return s && s->GetKeyUp(key);
}

// Fetch the pointer again when needed, as it belongs to the engine that is current now.
PanRecognizer* Input::gestures() {
    InputSystem* s = InputSystem::Current();
    return s ? &s->gestures() : nullptr;
}

} // namespace engine
