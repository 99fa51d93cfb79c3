#pragma once

#include "engine/core/EngineSystem.h"

#include <cstdint>
#include <memory>

namespace engine {

namespace detail {
class PhysicsScene;
}

// The engine system that runs the physics world of one engine. Each fixed step, after the
// scripts' FixedUpdate (so that their forces and moves act in the same step, as in the mobile
// engine): transform changes made by code are pushed into the world, the world advances by the
// fixed step, dynamic bodies write their poses back to their transforms, then contact and
// trigger callbacks are raised. Single-threaded and free of wall-clock time: the same inputs give
// the same results.
//
// Which pairs report (the mobile engine's rule; a side "has a body" when the collider belongs to
// a Rigidbody, kinematic or not):
// - collisions (Enter/Stay/Exit with a Collision): two solid colliders, at least one on a dynamic
//   body. Kinematic against static or kinematic reports nothing.
// - triggers (Enter/Stay/Exit with the other Collider): at least one collider is a trigger and at
//   least one side has a body; static triggers against static colliders (or static triggers)
//   report nothing. Trigger against trigger reports when one has a body.
// - colliders of the same body never report against each other; ignored layer pairs never report.
// - callbacks go to the active and enabled Scripts of the collider's object and, when the collider
//   belongs to a body on another object, of the body's object. Stay is raised every step after
//   Enter while the pair touches (sleeping bodies included).
// - a collider that leaves the world (disabled, destroyed, object deactivated) or changes its
//   trigger flag drops its pairs without Exit callbacks, like the mobile engine; doing so inside
//   a callback is safe and the pending callbacks involving it are skipped.
class PhysicsWorld final : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The physics world of the current engine, added to it on first use; nullptr without engine.
    // Apps add it at start-up (Engine::AddSystem) so it is never first created inside the loop.
    static PhysicsWorld* Current();

    // Notes the step length; the world advances after the scripts' FixedUpdate.
    void FixedStep(float dt) override;
    // Advances the world one step and raises the contact callbacks.
    void PostFixedStep() override;
    // Stops stepping; objects leave the world as the engine destroys them.
    void Shutdown() override;

    // The simulation behind this system (engine modules only).
    detail::PhysicsScene& scene() const { return *scene_; }
    // Fixed steps simulated so far.
    uint64_t stepCount() const { return steps_; }

private:
    std::unique_ptr<detail::PhysicsScene> scene_;
    float pendingDt_ = 0.f;
    bool stepPending_ = false;
    uint64_t steps_ = 0;
};

} // namespace engine
