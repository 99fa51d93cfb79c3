/*
 * Builds the police bot that the marker and outline tests share, on top of the player fixture.
 * NavFloor lays the ground, MakePolice puts the bot together while it is inactive and then wakes
 * it, and Chase sets its brain and agent going. The marker template and the pulse material are
 * made together on first use and kept for the rest of the test. A test that needs the agent to
 * move calls NavFloor before MakePolice.
 */
#pragma once

#include "ai/IAPlayer.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/PrimitiveMeshes.h"
#include "player/OutlineRoleVisibility.h"
#include "player/PoliceAlertIndicator.h"
#include "player/tests/PlayerFixture.h"

#include <memory>

namespace player_test {

// A brain whose state only the test sets: the bot has no body, and a real brain without a living
// body removes itself in its first physics step.
class HeldBrain : public IAPlayer {
public:
    void FixedUpdate() override {}
};

// A police bot beside the player's course: on its own navigation floor, with a held brain, an
// agent, the alert marker (a template built in code) and an outlined body.
class BotLookTest : public PlayerTest {
protected:
    // Plain pointers into the scene: the struct owns nothing, and a pointer is no longer valid
    // once its object or component is destroyed.
    struct PoliceBot {
        engine::GameObject* go = nullptr;
        HeldBrain* brain = nullptr;
        engine::NavMeshAgent* agent = nullptr;
        PoliceAlertIndicator* marker = nullptr;
        OutlineRoleVisibility* outlines = nullptr;
        engine::Outline* outline = nullptr;
        engine::Outline* authoredOff = nullptr;
    };

    // A navigation floor 20 x 60 centred on (x, 0, 20).
    void NavFloor(float x) {
        engine::GameObject* floor = engine::GameObject::Create("NavFloor");
        auto* surface = floor->AddComponent<engine::NavMeshSurface>();
        // Only what hangs under this floor is baked, which keeps the player's course out of the
        // mesh.
        surface->SetCollectObjects(engine::NavMeshSurface::CollectObjects::Children);
        // Centred at y = -0.5 and 1 high, so the top is at 0, where the bots are placed. It covers
        // z from -10 to 50, and a chase from 0 to 30 stays on it.
        Box(*floor, "Ground", {x, -0.5f, 20}, {20, 1, 60});
        // Brings the new box's position into physics before the bake.
        engine::Physics::SyncTransforms();
        surface->BuildNavMesh();
    }

    // A component added to the returned root stays on the template and reaches every bot made
    // later in the test.
    std::shared_ptr<engine::Prefab> MarkerPrefab() {
        if (!marker_) {
            marker_ = engine::Prefab::Create("Marker");
            engine::GameObject* bar = PrimitiveCopy(engine::PrimitiveType::Cube, "Bar", *marker_->root());
            bar->transform().SetLocalScale({0.3f, 1.f, 0.3f});
            PrimitiveCopy(engine::PrimitiveType::Sphere, "Dot", *marker_->root());
            pulse_ = std::make_shared<engine::Material>("Unlit/Color", "Pulse");
            pulse_->SetColor("_Color", engine::Color(1, 0, 0, 0.9f));
        }
        return marker_;
    }

    PoliceBot MakePolice(const Vector3& at) {
        PoliceBot b;
        b.go = engine::GameObject::Create("Police");
        // Must come before the components are added: the marker's Awake reads its template and
        // material and looks for the brain and the agent, so it may run only once all are in
        // place.
        b.go->SetActive(false);
        b.go->transform().SetPosition(at);
        b.brain = b.go->AddComponent<HeldBrain>();
        b.agent = b.go->AddComponent<engine::NavMeshAgent>();
        b.agent->SetSpeed(6.f);
        // Full speed after about 0.1 s, so waits of 0.3 s or more find the agent well above the
        // marker's 0.2 limit.
        b.agent->SetAcceleration(60.f);
        engine::GameObject* body = PrimitiveCopy(engine::PrimitiveType::Capsule, "Body", *b.go);
        body->transform().SetLocalPosition({0, 1, 0});
        b.outline = body->AddComponent<engine::Outline>();
        engine::GameObject* extra = Child(*b.go, "Extra");
        b.authoredOff = extra->AddComponent<engine::Outline>();
        // Switched off before the bot wakes, so the role component meets it as authored off.
        b.authoredOff->SetEnabled(false);
        b.marker = b.go->AddComponent<PoliceAlertIndicator>();
        // Has to come before the next line, as this call also creates `pulse_`, which is null
        // until then.
        b.marker->_markerPrefab = MarkerPrefab();
        b.marker->_pulseMaterial = pulse_;
        b.outlines = b.go->AddComponent<OutlineRoleVisibility>();
        b.go->SetActive(true);
        return b;
    }

    // Starts the chase: brain in Chase, agent running toward +z.
    static void Chase(PoliceBot& b, IAPlayer::States state = IAPlayer::States::Chase) {
        b.brain->SetState(state);
        // 30 units take about 5 s at speed 6, so the bot does not arrive during the tests' short
        // waits.
        b.agent->SetDestination(b.go->transform().position() + Vector3(0, 0, 30));
    }

    static engine::GameObject* PrimitiveCopy(engine::PrimitiveType type, const std::string& name,
                                             engine::GameObject& parent) {
        // The parent can be the template's root or a live bot, so the part is created in the
        // parent's own scene.
        engine::GameObject* go = engine::GameObject::CreateIn(*parent.scene(), name);
        go->transform().SetParent(&parent.transform(), false);
        go->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::PrimitiveMeshes::Shared(type));
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
            std::make_shared<engine::Material>("Universal Render Pipeline/Lit", name));
        return go;
    }

    std::shared_ptr<engine::Material> pulse_;

private:
    std::shared_ptr<engine::Prefab> marker_;
};

} // namespace player_test
