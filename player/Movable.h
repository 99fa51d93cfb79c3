#pragma once

#include "game/KXBehaviour.h"

namespace engine {
class PanGesture;
}

namespace Karvex {

// Base of the objects that receive the screen-wide pan gesture from PanController.
//
// Rules:
// - Every hook is empty here; of all movables only the player's character acts on them.
// - Distances and deltas arrive in reference units (pixels over KXBehaviour::ScreenScaleH).
class Movable : public KXBehaviour {
public:
    // The frame's movement on both axes.
    virtual void GesturePanDelta(float /*x*/, float /*y*/) {}
    virtual void GesturePanDelta(float /*x*/, float /*y*/, engine::PanGesture& /*gesture*/) {}
    // The frame's movement on one axis.
    virtual void GesturePanDeltaX(float /*x*/) {}
    virtual void GesturePanDeltaX(float /*x*/, engine::PanGesture& /*gesture*/) {}
    virtual void GesturePanDeltaY(float /*y*/) {}
    virtual void GesturePanDeltaY(float /*y*/, engine::PanGesture& /*gesture*/) {}
    // The pan began.
    virtual void GesturePanDown() {}
    virtual void GesturePanDown(engine::PanGesture& /*gesture*/) {}
    // The pan ended.
    virtual void GesturePanUp() {}
    virtual void GesturePanUp(engine::PanGesture& /*gesture*/) {}
    // The distance from the touch's start.
    virtual void GesturePanDistance(float /*distanceX*/, float /*distanceY*/) {}

protected:
    Movable() = default;
};

} // namespace Karvex
