/*
 * Provides the shared base for physics tests: a script that logs contact callbacks as text, and a
 * fixture that adds a physics world to the test engine, builds simple objects and advances time in
 * fixed steps. A test typically creates objects, adds bodies and recorders, calls StepPhysics and
 * then queries the recorders.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Script.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/EngineTest.h"

#include <functional>
#include <string>
#include <vector>

namespace engine::testing {

// Records the contact callbacks its object receives, as "Enter:Other" lines.
class ContactRecorder : public Script {
public:
    std::vector<std::string> events;
    // Holds collision events only, so its indices don't line up with those of events once triggers
    // are recorded too.
    std::vector<Collision> collisions;
    // Optional hook, run during the callback itself, which lets a test change the scene in the
    // middle of a step.
    std::function<void(const std::string&, Collider&)> onEvent;

    void OnCollisionEnter(const Collision& c) override { Record("CollisionEnter", c); }
    void OnCollisionStay(const Collision& c) override { Record("CollisionStay", c); }
    void OnCollisionExit(const Collision& c) override { Record("CollisionExit", c); }
    void OnTriggerEnter(Collider& other) override { Record("TriggerEnter", other); }
    void OnTriggerStay(Collider& other) override { Record("TriggerStay", other); }
    void OnTriggerExit(Collider& other) override { Record("TriggerExit", other); }

    // Counts over the recorder's whole life and over all other objects. The colon makes the kind
    // match in full: "Collision" alone finds nothing, while "CollisionStay" finds
    // "CollisionStay:Floor".
    int Count(const std::string& kind) const {
        int n = 0;
        for (const auto& e : events)
            if (e.rfind(kind + ":", 0) == 0)
                ++n;
        return n;
    }

private:
    // Keeps a copy of the collision for later checks, then passes on to the overload below with
    // the other side's collider, which therefore must not be null.
    void Record(const std::string& kind, const Collision& c) {
        collisions.push_back(c);
        Record(kind, *c.collider());
    }
    // The event is stored before the hook runs, so a hook that calls Count sees the current event
    // included.
    void Record(const std::string& kind, Collider& other) {
        events.push_back(kind + ":" + other.gameObject().name());
        if (onEvent)
            onEvent(kind, other);
    }
};

// Engine test with helpers to build physics scenes and run whole fixed steps.
class PhysicsTest : public EngineTest {
protected:
    // Done in the constructor so that the world exists before a test body creates its first
    // collider; world() dereferences the lookup without a check.
    PhysicsTest() { engine().AddSystem(std::make_unique<PhysicsWorld>()); }

    PhysicsWorld& world() { return *engine().GetSystem<PhysicsWorld>(); }

    // Runs frames until `steps` more fixed steps were simulated.
    void StepPhysics(int steps = 1) {
        // The target is relative to the steps already run. A frame need not contain a fixed step,
        // so frames are repeated until the counter gets there.
        uint64_t target = world().stepCount() + static_cast<uint64_t>(steps);
        while (world().stepCount() < target)
            Step();
    }

    GameObject* Box(const std::string& name, Vector3 position, Vector3 size = Vector3::One(), int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(layer);
        go->transform().SetPosition(position);
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }

    GameObject* Ball(const std::string& name, Vector3 position, float radius = 0.5f) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(position);
        go->AddComponent<SphereCollider>()->SetRadius(radius);
        return go;
    }

    // The flags are set immediately after the component is added, so no step runs with the
    // defaults in between.
    static Rigidbody* AddBody(GameObject* go, bool kinematic = false, bool gravity = true) {
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetIsKinematic(kinematic);
        rb->SetUseGravity(gravity);
        return rb;
    }

    // A flat floor whose top is at y = 0.
    GameObject* Floor(float halfSize = 20.f) {
        // The default gives a box of 40 by 1 by 40 without a Rigidbody, so it acts as a static
        // collider.
        return Box("Floor", Vector3(0.f, -0.5f, 0.f), Vector3(halfSize * 2.f, 1.f, halfSize * 2.f));
    }
};

} // namespace engine::testing
