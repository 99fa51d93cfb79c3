#pragma once

namespace engine {

// A module plugged into the frame loop (physics, audio, render, tweens, UI). Frame order:
// time advance -> fixed steps (FixedStep, scripts' FixedUpdate, PostFixedStep, routines waiting
// for the fixed update) -> PreUpdate -> starts -> Update -> routines -> timed calls -> LateUpdate
// -> PostLateUpdate -> end-of-frame routines -> deferred destruction -> deferred scene load ->
// EndFrame.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Before the scripts' FixedUpdate of each fixed step; `dt` is the fixed step length.
    virtual void FixedStep(float /*dt*/) {}
    // After the scripts' FixedUpdate (contact callbacks go here).
    virtual void PostFixedStep() {}
    // Before the starts and updates of the frame (input).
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
