#pragma once

#include "engine/input/InputSource.h"
#include "engine/math/Vector2.h"

#include <vector>

namespace Karvex {

// Plays the player in headless runs through the same path as a finger: each frame it feeds touch
// events to the input system, so the pan controller and the floating joystick see a finger
// going down, moving and lifting, exactly as a mouse or a touch screen gives them.
//
// Rules:
// - In Home it starts the run after `homeWait` seconds (the Play button's call), unless the
//   scene has a ScriptedRounds driver, which then leads the flow itself.
// - While Playing it holds one finger down at `restPoint` and moves it so that the stick, read in
//   the gameplay camera's frame, points from the character toward the next spot ahead of it on
//   the map, then toward the winLine. A solid obstacle in the way (a box, a cannon, a parked car)
//   is passed on its side nearer the run's centre line. It lifts the finger 2 units past the
//   winLine and when Playing ends.
// - Every event it feeds is logged ("[Autopilot] down ...", "move", "up"), so a run's log shows
//   the touches; the same seed gives the same touches.
class Autopilot final : public engine::InputSource {
public:
    // Seconds spent in Home before the run starts.
    float homeWait = 1.f;
    // Where the finger goes down, in screen pixels (origin bottom-left).
    engine::Vector2 restPoint{624.f, 700.f};
    // Stick deflection held, in stick radii (below the base's follow threshold of 1).
    float deflection = 0.8f;

    void Poll(std::vector<engine::InputEvent>& out) override;

    // The stick value that makes the character head along world direction `direction` seen from a
    // camera of yaw `cameraYaw` and pitch `cameraPitch` (degrees).
    static engine::Vector2 StickFor(float directionYaw, float cameraYaw, float cameraPitch);

private:
    void Lift(std::vector<engine::InputEvent>& out);

    float _homeTime = 0.f;
    bool _down = false;
    engine::Vector2 _finger;
};

} // namespace Karvex
