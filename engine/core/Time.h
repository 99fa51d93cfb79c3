#pragma once

#include <cstdint>

namespace engine {

class Object;

// Frame time of the current engine. Game (scaled) time advances by min(real delta, 0.3333 s)
// times the time scale; fixed steps of 0.02 s are taken from it, so a scale of 0 freezes game
// time, fixed steps and scaled timers while real time goes on. Whoever changes the scale for a
// while (an ad, a pause menu, a slow motion) holds a request instead of restoring a saved value,
// so overlapping writers cannot undo each other.
class Time {
public:
    // Scaled duration of this frame (the fixed step length inside a fixed step).
    static float DeltaTime();
    // Real duration of this frame.
    static float UnscaledDeltaTime();
    // Length of one fixed step (0.02 s by default).
    static float FixedDeltaTime();
    // Sets the fixed step length (values <= 0 are refused).
    static void SetFixedDeltaTime(float seconds);
    // The scale applied to game time: 0 while any request is 0, else the latest request, else
    // the base scale.
    static float TimeScale();
    // The base scale, in effect while nobody holds a request (1 by default).
    static float BaseTimeScale();
    // Sets the base scale (negative or non-finite values are refused with an error).
    static void SetTimeScale(float scale);
    // Holds `scale` for `owner` until released, replacing the owner's earlier request (it then
    // counts as the latest). Negative or non-finite scales, and a null owner, are refused with
    // an error. An engine object's request lapses when the object is destroyed.
    static void RequestTimeScale(const void* owner, float scale);
    static void RequestTimeScale(const Object* owner, float scale);
    // Drops the owner's request; nothing happens when it holds none.
    static void ReleaseTimeScale(const void* owner);
    static void ReleaseTimeScale(const Object* owner);
    // Game time since start in seconds (scaled).
    static float TimeSinceStart();
    // Same as a double, for timers that must not lose precision.
    static double TimeSinceStartPrecise();
    // Unscaled time since start, advanced once per frame.
    static float UnscaledTime();
    // Same as a double, for due times that must not lose precision late in a run.
    static double UnscaledTimePrecise();
    // Real time since the engine started, read from the clock now.
    static float RealtimeSinceStartup();
    // Number of frames started so far (1 during the first frame).
    static int FrameCount();
    // True while fixed steps run.
    static bool InFixedStep();
    // Upper bound of one frame's game-time delta (0.3333 s by default).
    static float MaximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
};

} // namespace engine
