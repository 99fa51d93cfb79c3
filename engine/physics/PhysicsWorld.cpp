/*
 * Splits each fixed step in two: FixedStep only records the step length, and PostFixedStep spends
 * it, advancing the scene and then dispatching contacts. Current finds the engine's world or adds
 * one.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Engine.h"
#include "engine/physics/detail/PhysicsScene.h"

namespace engine {

PhysicsWorld::PhysicsWorld() : scene_(std::make_unique<detail::PhysicsScene>()) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Current() {
    Engine* engine = Engine::Current();
    if (engine == nullptr)
        return nullptr;
    if (auto* world = engine->GetSystem<PhysicsWorld>())
        return world;
    return engine->AddSystem(std::make_unique<PhysicsWorld>());
}

void PhysicsWorld::FixedStep(float dt) {
    pendingDt_ = dt;
    stepPending_ = true;
}

void PhysicsWorld::PostFixedStep() {
    if (!stepPending_)
        return;
    // Cleared before stepping, so a repeated call without a new FixedStep does nothing.
    stepPending_ = false;
    scene_->Step(pendingDt_);
    ++steps_;
    scene_->DispatchContacts();
}

void PhysicsWorld::Shutdown() {
    stepPending_ = false;
}

} // namespace engine
