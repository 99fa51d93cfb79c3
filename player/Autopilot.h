#pragma once

#include "engine/input/InputSource.h"
#include "engine/math/Vector2.h"

#include <vector>

namespace engine {
class Button;
}

namespace Karvex {

class Game;

// Plays the player in headless runs through the same path as a finger: each frame it feeds touch
// events to the input system, so the pan controller and the floating joystick see a finger
// going down, moving and lifting, exactly as a mouse or a touch screen gives them.
//
// Rules:
// - The menus are tapped like a finger does: a finger goes down at the centre of the button's
//   rectangle on screen and lifts on the next frame ("[Autopilot] tap <what> at (x, y)"); finger 0
//   in the menus, finger 1 during a run, while finger 0 steers.
// - In Home it takes the first offered bonus (once its button is interactable), then taps Play
//   once it shows and `homeWait` seconds have passed (No when Play never comes); without menu
//   buttons it starts the run directly. A ScriptedRounds driver in the scene leads the flow instead.
// - In a run that started with a bonus it took, it taps the skip button once it has come in and
//   is interactable; on the win screen it taps Next, on the lose screen Retry, after `homeWait`.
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
    void Tap(engine::Button& button, const char* what, std::vector<engine::InputEvent>& out);
    // The menus' taps for this frame; true when the frame's input is done.
    bool PollMenus(Game& game, std::vector<engine::InputEvent>& out);
    bool PollHome(Game& game, std::vector<engine::InputEvent>& out);

    float _homeTime = 0.f;
    float _menuTime = 0.f;
    bool _down = false;
    engine::Vector2 _finger;
    // A finger is on a button until the next frame.
    bool _tapping = false;
    int _tapFinger = 0;
    engine::Vector2 _tapAt;
    // A bonus was tapped on this home screen; the run started with one (it then skips).
    bool _bonusTapped = false;
    bool _skipRun = false;
    bool _skipTapped = false;
};

} // namespace Karvex
