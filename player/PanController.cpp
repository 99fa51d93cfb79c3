/*
 * Turns one pan gesture into per-phase calls on a list of movables. Reset fills the list and then
 * builds the gesture, whose callback enters OnPan; OnPan scales the travel and calls the hooks of
 * each movable. RemovePan undoes the registration, both before a rebuild and on destruction.
 */
#include "player/PanController.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/PanGesture.h"
#include "engine/input/PanRecognizer.h"
#include "game/Game.h"
#include "player/Movable.h"

namespace Karvex {

void PanController::Reset() {
    KXBehaviour::Awake();
    _movables.clear();
    if (GAME)
        for (Movable* m : GAME->gameObject().GetComponentsInChildren<Movable>(false))
            _movables.emplace_back(m);
    if (engine::PanRecognizer* gestures = engine::Input::gestures())
        gestures->SetShowTouches(false);
    InitPan();
}

void PanController::InitPan() {
    // Without this, a second call would leave the old gesture registered and its callback would
    // still reach OnPan.
    RemovePan();
    _pan = std::make_shared<engine::PanGesture>(0.f);
    // The callback holds a bare this pointer, so the gesture must be removed before this object
    // goes away; OnDestroy does that.
    _pan->stateUpdated.Add([this](engine::PanGesture& g) { OnPan(g); });
    if (engine::PanRecognizer* gestures = engine::Input::gestures())
        gestures->AddGesture(_pan);
}

void PanController::RemovePan() {
    if (!_pan)
        return;
    if (engine::PanRecognizer* gestures = engine::Input::gestures())
        gestures->RemoveGesture(_pan.get());
    _pan.reset();
}

// The loops walk a local copy, so a hook that leads to Reset, which clears and refills _movables,
// can't invalidate the iteration. The new list takes effect from the next callback.
void PanController::OnPan(engine::PanGesture& g) {
    // Copy: a hook may destroy units; their handles then read as missing.
    const std::vector<engine::Ref<Movable>> movables = _movables;
    // Travel is divided by this scale: at a scale of 2, a 30 pixel move reaches the movables as
    // 15.
    const float s = ScreenScaleH();
    switch (g.state()) {
    case engine::GestureState::Began:
        for (const auto& m : movables) {
            if (!m)
                continue;
            m->GesturePanDown();
            if (m)
                m->GesturePanDown(g);
        }
        break;
    case engine::GestureState::Executing: {
        const float dx = g.DeltaX() / s;
        const float dy = g.DeltaY() / s;
        for (const auto& m : movables) {
            if (m)
                m->GesturePanDistance(g.DistanceX() / s, g.DistanceY() / s);
            // The handle is tested again before each call because the hook just run may have
            // destroyed the movable.
            if (m)
                m->GesturePanDelta(dx, dy);
            if (m)
                m->GesturePanDelta(dx, dy, g);
            if (m)
                m->GesturePanDeltaX(dx);
            if (m)
                m->GesturePanDeltaX(dx, g);
            if (m)
                m->GesturePanDeltaY(dy);
            if (m)
                m->GesturePanDeltaY(dy, g);
        }
        break;
    }
    case engine::GestureState::Ended:
        for (const auto& m : movables) {
            if (m)
                m->GesturePanUp();
            if (m)
                m->GesturePanUp(g);
        }
        break;
    default:
        break;
    }
}

void PanController::OnDestroy() {
    KXBehaviour::OnDestroy();
    RemovePan();
}

void PanController::Register(engine::TypeRegistry& r) {
    r.Component<PanController>("PanController");
}

} // namespace Karvex
