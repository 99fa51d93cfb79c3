/*
 * Builds a playable scene with a map, a walkable floor and bots, for tests of the bots' bodies and
 * brains. StartMap comes first, because it creates the map and finds the Ground layer that the
 * platforms need. Platform calls follow, then BuildFloor bakes the mesh, MakeBot places bots on it
 * and Play starts the round. Platform and BuildFloor share one level object and one surface,
 * created on first use. The remaining helpers look up units and count log lines for the checks.
 */
#pragma once

#include "ai/Bot.h"
#include "ai/IAPlayer.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ScopedLogCapture.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "game/tests/GameFixture.h"
#include "player/Police.h"

#include <memory>
#include <string>
#include <vector>

namespace bot_test {

using namespace Karvex;
using engine::Vector3;

// A brain that sees an active tournament round when told so (the manager's rounds arrive later).
class TournamentBrain : public IAPlayer {
public:
    bool tournament = false;

protected:
    bool TournamentRoundActive() const override { return tournament; }
};

// The bots' animator parameters.
inline std::shared_ptr<engine::AnimatorController> BotController(bool slides) {
    auto c = std::make_shared<engine::AnimatorController>();
    using T = engine::AnimatorControllerParameterType;
    auto add = [&](const char* n, T t) {
        engine::AnimatorControllerParameter p;
        p.name = n;
        p.type = t;
        c->parameters.push_back(p);
    };
    for (const char* n : {"IdleAnim", "RunAnim", "JumpAnim", "FearAnim"})
        add(n, T::Float);
    for (const char* n : {"Moving", "Falling"})
        add(n, T::Bool);
    for (const char* n : {"Jump", "Win", "Fear", "Attack"})
        add(n, T::Trigger);
    // Slide parameters are left out by default, so a test that reads them has to ask for them.
    if (slides) {
        add("Sliding", T::Bool);
        add("SlideBlend", T::Float);
    }
    engine::AnimatorControllerLayer layer;
    layer.name = "Base Layer";
    // The only state has no transitions: parameters can be set and read back, but they never
    // change what plays.
    engine::AnimatorState idle;
    idle.name = "Idle";
    layer.states.push_back(idle);
    layer.defaultState = "Idle";
    c->layers.push_back(layer);
    return c;
}

// A rioter map on a walkable floor: a game scene in Home with the level built, floor "Ground" from
// x -20..20 and z -10..130 with its navigation mesh (platforms can be added before BuildFloor).
class BotTest : public game_test::GameTest {
protected:
    // Builds the scene on a map of `layout`, with `runners` extra runner units in the template.
    void StartMap(game_test::MapLayout layout, const std::vector<Vector3>& runners = {}) {
        // The runners are added to the template before StartOn, so they are part of the map when
        // the game starts on it. Their names, Runner0 onwards, are what UnitNamed searches for.
        auto prefab = MakeMap(layout);
        for (size_t i = 0; i < runners.size(); ++i) {
            engine::GameObject* r = Child(*prefab->root(), "Runner" + std::to_string(i));
            r->transform().SetLocalPosition(runners[i]);
            r->AddComponent<Unit>()->type = Unit::UnitTypes::Civilian;
        }
        StartOn({{prefab, layout.isCop}});
        ASSERT_NE(game->map(), nullptr);
        ground = engine::LayerMask::NameToLayer("Ground");
    }

    // A "Ground" box under the level (before BuildNavMesh).
    engine::GameObject* Platform(const std::string& name, Vector3 centre, Vector3 size) {
        if (!level) {
            level = engine::GameObject::Create("Level");
            surface = level->AddComponent<engine::NavMeshSurface>();
            // The mask has only the Ground bit set, so other layers stay out of the mesh. Each
            // platform must therefore be put on that layer, as happens below.
            surface->SetLayerMask(1 << ground);
        }
        engine::GameObject* p = engine::GameObject::Create(name);
        p->transform().SetParent(&level->transform());
        p->transform().SetPosition(centre);
        p->SetLayer(ground);
        p->AddComponent<engine::BoxCollider>()->SetSize(size);
        return p;
    }
    void BuildFloor() {
        // A test that placed its own platforms gets no default floor and must supply one if it
        // needs it. The centre at -0.1 and the height of 0.2 put the walking surface at y = 0.
        if (!level)
            Platform("Floor", {0, -0.1f, 60}, {40, 0.2f, 140});
        surface->BuildNavMesh();
    }

    // A bot under the map at `at`; built inactive and switched on once complete.
    template <class Brain = IAPlayer>
    Brain* MakeBot(bool police, Vector3 at, bool armed = false, bool slides = false,
                   const std::string& name = "") {
        engine::GameObject* go = engine::GameObject::CreateIn(
            *game->map()->gameObject().scene(), name.empty() ? (police ? "Police" : "Crowd") : name);
        go->SetActive(false);
        go->transform().SetParent(&game->map()->transform(), false);
        // Set after parenting, so that `at` is the bot's final place in the world.
        go->transform().SetPosition(at);
        go->SetTag("AI");
        auto* rb = go->AddComponent<engine::Rigidbody>();
        // The body starts kinematic because the agent moves it; going over a ledge switches this
        // off.
        rb->SetIsKinematic(true);
        auto* capsule = go->AddComponent<engine::CapsuleCollider>();
        // Half the 1.8 m height, which puts the capsule's bottom at the object's origin, level
        // with the floor.
        capsule->SetCenter({0, 0.9f, 0});
        capsule->SetRadius(0.35f);
        capsule->SetHeight(1.8f);
        auto* agent = go->AddComponent<engine::NavMeshAgent>();
        agent->SetRadius(0.35f);
        agent->SetAcceleration(30.f);
        Bot* body = go->AddComponent<Bot>();
        body->type = police ? Unit::UnitTypes::Cop : Unit::UnitTypes::Civilian;
        body->hasGun = armed;
        engine::GameObject* fall = Child(*go, "checkFall");
        body->checkFall = &fall->transform();
        engine::GameObject* avatar = Child(*go, "Avatar");
        avatar->AddComponent<engine::Animator>()->SetController(BotController(slides));
        // Police carry their component on the avatar and a tagged baton as a separate child; crowd
        // bots have neither.
        if (police) {
            avatar->AddComponent<Police>();
            Child(*go, "Baton")->SetTag("Obstacle");
        }
        // The template parameter lets a test use a subclass such as TournamentBrain and get it
        // back with its own type.
        Brain* brain = go->AddComponent<Brain>();
        brain->canChase = police;
        // Waking comes last so that the components start with the type, fall probe, animator
        // controller and `canChase` already set.
        go->SetActive(true);
        return brain;
    }

    void Play() {
        Step(); // the brains gather the police a frame after waking
        game->SetState(Game::States::Playing);
    }

    // Log entries of `level` containing `text`.
    size_t Lines(engine::LogLevel level, const std::string& text) {
        size_t n = 0;
        // An entry counts once even if the text occurs in it several times.
        for (const auto& e : log().entries())
            n += e.level == level && e.message.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

    Character* Runner() const { return player->character.Get(); }
    Unit* UnitNamed(const std::string& name) const {
        // Entries can be empty, hence the check before reading a name. The first match wins, and
        // an unknown name gives null.
        for (const auto& u : game->map()->GetCharacters())
            if (u && u->gameObject().name() == name)
                return u.Get();
        return nullptr;
    }

    int ground = -1;
    engine::GameObject* level = nullptr;
    engine::NavMeshSurface* surface = nullptr;
};

} // namespace bot_test
