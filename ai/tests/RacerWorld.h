#pragma once

#include "ai/AIAnimationHandler.h"
#include "ai/AICharacter.h"
#include "ai/AIController.h"
#include "ai/AIPathHandler.h"
#include "game/GameTypes.h"
#include "game/Unit.h"

#include "engine/animation/Animator.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Reflection.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineContainer.h"
#include "engine/testing/EngineTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Karvex::racer_test {

using engine::Vector3;

// Racers from the shipped "Racer" template on "Ground" boxes with a navigation mesh, and a straight
// route up +z from z = 0 to `routeEnd`. No game scene: tests drive the states themselves.
class RacerWorldTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        engine::TypeRegistry& r = engine::TypeRegistry::Instance();
        RegisterAllTypes(r);
        engine().AddSystem(std::make_unique<engine::PhysicsWorld>());
        engine().AddSystem(std::make_unique<engine::NavigationSystem>());
        engine::Resources::Install(engine());
        racerPrefab = engine::Resources::Load<engine::Prefab>("Prefabs/Racer");
        ASSERT_NE(racerPrefab, nullptr);
        ground = engine::LayerMask::NameToLayer("Ground");
        level = engine::GameObject::Create("Level");
        surface = level->AddComponent<engine::NavMeshSurface>();
        surface->SetLayerMask(engine::LayerMask::GetMask({"Ground"}));
    }

    // A "Ground" box whose top face is at `top`, spanning z0..z1 and x in -halfWidth..halfWidth.
    engine::GameObject* Platform(float z0, float z1, float top = 0.f, float halfWidth = 5.f,
                                 const char* name = "Platform") {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform().SetParent(&level->transform());
        go->transform().SetPosition({0, top - 0.5f, (z0 + z1) * 0.5f});
        go->SetLayer(ground);
        go->AddComponent<engine::BoxCollider>()->SetSize({2 * halfWidth, 1, z1 - z0});
        return go;
    }
    // A "Ground" box of `size` centred at `center`.
    engine::GameObject* Block(Vector3 center, Vector3 size, const char* name = "Block") {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform().SetParent(&level->transform());
        go->transform().SetPosition(center);
        go->SetLayer(ground);
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
        return go;
    }
    // The route and the mesh; call once the platforms stand.
    void Build(float routeEnd = 40.f) {
        engine::GameObject* go = engine::GameObject::Create("Route");
        auto* container = go->AddComponent<engine::SplineContainer>();
        std::vector<engine::BezierKnot> knots;
        for (float z : {0.f, routeEnd}) {
            engine::BezierKnot k;
            k.position = {0, 0, z};
            k.size = 2.f;
            k.mode = engine::TangentMode::Linear;
            knots.push_back(k);
        }
        container->AddSpline(engine::Spline(std::move(knots)));
        path = go->AddComponent<AIPathHandler>();
        path->_splineContainer = container;
        path->_stepDistance = 8.f;
        path->_stepDistanceVariance = 0.f;
        path->_widthSpreadPercent = 0.f;
        surface->BuildNavMesh();
    }
    // A racer from the template at `at`, facing +z, initialised on the route.
    AIController* Spawn(Vector3 at) {
        engine::GameObject* go =
            engine::Instantiate(*racerPrefab->root(), at, engine::Quaternion::Identity());
        AIController* racer = go->GetComponent<AIController>();
        racer->Init(path);
        return racer;
    }
    static engine::Animator* AnimatorOf(AIController& racer) {
        return racer.GetComponent<AIAnimationHandler>()->animator();
    }
    static engine::Rigidbody* BodyOf(AIController& racer) { return racer.GetComponent<engine::Rigidbody>(); }
    static engine::NavMeshAgent* AgentOf(AIController& racer) {
        return racer.GetComponent<engine::NavMeshAgent>();
    }
    // Steps until `done` holds or `seconds` pass; true when it held.
    template <class F> bool RunUntil(F done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done())
                return true;
            Step();
        }
        return done();
    }

    std::shared_ptr<engine::Prefab> racerPrefab;
    int ground = -1;
    engine::GameObject* level = nullptr;
    engine::NavMeshSurface* surface = nullptr;
    AIPathHandler* path = nullptr;
};

} // namespace Karvex::racer_test
