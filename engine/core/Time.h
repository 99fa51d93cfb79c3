#pragma once

#include <cstdint>

namespace engine {

// Frame time of the current engine. Game (scaled) time advances by min(real delta, 0.3333 s)
// times the time scale; fixed steps of 0.02 s are taken from it, so a scale of 0 freezes game
// time, fixed steps and scaled timers while real time goes on.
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
    // The scale applied to game time.
    static float TimeScale();
    // Sets the scale (negative or non-finite values are refused with an error).
    static void SetTimeScale(float scale);
    // Game time since start in seconds (scaled).
    static float TimeSinceStart();
    // Same as a double, for timers that must not lose precision.
    static double TimeSinceStartPrecise();
    // Unscaled time since start, advanced once per frame.
    static float UnscaledTime();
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
