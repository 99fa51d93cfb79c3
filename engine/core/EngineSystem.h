#pragma once

namespace engine {

// A module plugged into the frame loop (physics, audio, render, tweens, UI). Frame order:
// time advance -> starts -> fixed steps (FixedStep, scripts' FixedUpdate, PostFixedStep, routines
// waiting for the fixed update) -> PreUpdate -> starts of what a fixed step added -> Update ->
// routines -> timed calls -> LateUpdate -> PostLateUpdate -> end-of-frame routines -> deferred
// destruction -> deferred scene load -> EndFrame.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Before the scripts' FixedUpdate of each fixed step; `dt` is the fixed step length.
    virtual void FixedStep(float /*dt*/) {}
    // After the scripts' FixedUpdate (contact callbacks go here).
    virtual void PostFixedStep() {}
    // After the frame's first starts, before its updates (input, stand-in answers: a script that
    // existed when it asked has started by then).
    virtual void PreUpdate() {}
    // After LateUpdate (rendering, tweens, audio).
    virtual void PostLateUpdate() {}
    // Last thing of the frame.
    virtual void EndFrame() {}
    // The application went to the background (true) or came back (false), after the scripts heard it.
    virtual void ApplicationPause(bool /*paused*/) {}
    // When the engine shuts down, before objects are destroyed.
    virtual void Shutdown() {}
};

} // namespace engine
