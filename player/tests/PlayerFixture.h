/*
 * Builds a playable scene in code for the player tests and offers helpers to run it. The
 * constructor adds the engine systems and resets shared statics; StartOn turns a TestMap into a
 * map template, wires the game, player, camera and menus and activates them, and Play then enters
 * the run. StartOn has to come before the helpers that use the game, the character or the step
 * counter, because those pointers are null until then. FixedSteps measures time in physics steps
 * through StepCounter, while AdvanceGameTime watches the game clock.
 */
#pragma once

#include "engine/animation/AnimationTypes.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Script.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/AvatarBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/tween/TweenManager.h"
#include "game/DataManager.h"
#include "game/Game.h"
#include "game/GameTypes.h"
#include "game/KillCounter.h"
#include "game/Map.h"
#include "game/MenuGame.h"
#include "game/ResourcesManager.h"
#include "game/UIRescue.h"
#include "player/Cam.h"
#include "player/Character.h"
#include "player/CharacterStat.h"
#include "player/ClimbBehaviour.h"
#include "player/ComboMeter.h"
#include "player/DashEffect.h"
#include "player/DriveBehaviour.h"
#include "player/FlyingBehaviour.h"
#include "player/ObstacleCollision.h"
#include "player/PanController.h"
#include "player/Player.h"
#include "player/RagdollBehaviour.h"
#include "sdk/core/tests/SdkFixture.h"
#include "tournament/TournamentTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace player_test {

using namespace Karvex;
using engine::Vector3;

// Counts the physics steps, so tests can run whole steps at 60 frames per second.
class StepCounter : public engine::Script {
public:
    void FixedUpdate() override { ++steps; }
    int steps = 0;
};

// What the code-built test map holds besides its flat floor on the "Ground" layer.
struct TestMap {
    // Goes both into the Map and into its entry in the map list, so the two agree.
    bool isCop = false;
    // A ramp rising along +z at this angle (degrees) from z = 10, or none at 0.
    float rampAngle = 0.f;
    // The floor ends at this z (a ledge), or runs on to z = 200.
    float floorEnd = 200.f;
    Vector3 start{0, 0, 0};
    // Degrees about the vertical axis; at 0 the player faces +z, towards the ramp and the win
    // line.
    float startYaw = 0.f;
    // A respawn point there.
    bool respawnPoint = false;
    Vector3 respawnAt{3, 0, 30};
};

// A game scene built in code (Game with PanController, save data, templates, the player's
// character with its body, feet point, animator and wind, the camera, the in-game menu) on a
// fresh engine with the physics world and the tweens; the map is a template made from a TestMap.
class PlayerTest : public sdk_test::SdkTest {
protected:
    PlayerTest() {
        engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
        RegisterAllTypes(registry);
        // The systems are added before a scene object is made, so they are in place when StartOn
        // activates the scene.
        engine().AddSystem(std::make_unique<engine::PhysicsWorld>());
        engine().AddSystem(std::make_unique<engine::NavigationSystem>());
        engine().AddSystem(std::make_unique<engine::TweenManager>());
        // These values are static and outlive a test, so they are set afresh here; otherwise the
        // enemy counts or speeds of one test would carry into the next.
        Map::aIAmount = 0;
        Map::_lastMapType = Map::MapType::Null;
        KillCounter::maxEnemies = KillCounter::currentEnemies = 0;
        Character::SPEED = Character::SPEED_NORMAL = 4.f;
        Character::SPEED_ROTATION = 25.f;
        Character::CHECK_FLOOR_DISTANCE = 1.f;
    }
    // The movement values are put back here as well, so a later test in the same process that does
    // not use this fixture is not left with changed speeds.
    ~PlayerTest() override {
        Character::SPEED = Character::SPEED_NORMAL = 4.f;
        Character::SPEED_ROTATION = 25.f;
        Character::CHECK_FLOOR_DISTANCE = 1.f;
    }

    // Created in the parent's scene and not just the current one, because MakeMap also builds
    // below a prefab's root.
    static engine::GameObject* Child(engine::GameObject& parent, const std::string& name) {
        engine::GameObject* go = engine::GameObject::CreateIn(*parent.scene(), name);
        go->transform().SetParent(&parent.transform(), false);
        return go;
    }

    static void Box(engine::GameObject& parent, const std::string& name, const Vector3& center,
                    const Vector3& size,
                    const engine::Quaternion& rotation = engine::Quaternion::Identity()) {
        engine::GameObject* go = Child(parent, name);
        go->SetLayer(kGroundLayer);
        go->transform().SetLocalPosition(center);
        go->transform().SetLocalRotation(rotation);
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
    }

    std::shared_ptr<engine::Prefab> MakeMap(const TestMap& layout) {
        auto prefab = engine::Prefab::Create("TestMap");
        engine::GameObject& root = *prefab->root();
        Map* map = root.AddComponent<Map>();
        map->isCop = layout.isCop;
        // The floor starts at z = -20 and ends at floorEnd. By default the length is 220 and the
        // centre 90, which spans -20 to 200; with floorEnd 15 the length is 35 and the centre
        // -2.5, which spans -20 to 15. floorEnd has to stay above -20 to give a positive length.
        // The box is 1 thick and centred at -0.5, so its top is at y = 0.
        const float length = layout.floorEnd + 20.f;
        Box(root, "Floor", {0, -0.5f, layout.floorEnd - length / 2.f}, {40, 1, length});
        if (layout.rampAngle > 0.f) {
            // A long plank tilted about x, its top surface passing through (0, 0, 10).
            const engine::Quaternion tilt = engine::Quaternion::Euler(-layout.rampAngle, 0, 0);
            // These are the plank's own axes after the tilt. Going 20 along puts the lower end of
            // the 40 m plank at z = 10, and going 0.5 down puts its top, not its middle, on the
            // slope line. At 30 degrees `along` is about (0, 0.5, 0.87), so the top surface climbs
            // from 0 to 20 over the plank.
            const Vector3 up = tilt * Vector3::Up();
            const Vector3 along = tilt * Vector3::Forward();
            Box(root, "Ramp", Vector3{0, 0, 10} + along * 20.f - up * 0.5f, {10, 1, 40}, tilt);
        }
        map->positions = &Child(root, "positions")->transform();
        // Three points at z = 10, 20 and 30, ahead of the default start and short of the win line
        // at 60.
        for (int i = 0; i < 3; ++i)
            Child(map->positions->gameObject(), "p" + std::to_string(i))
                ->transform()
                .SetLocalPosition({0, 0, 10.f + 10.f * static_cast<float>(i)});
        map->copPos = &Child(root, "copPos")->transform();
        Child(map->copPos->gameObject(), "c0")->transform().SetLocalPosition(layout.start);
        map->playerPos = &Child(root, "playerPos")->transform();
        map->playerPos->SetLocalPosition(layout.start);
        map->playerPos->SetLocalRotation(engine::Quaternion::Euler(0, layout.startYaw, 0));
        // Without the flag the respawn list stays empty and respawnAt is ignored.
        if (layout.respawnPoint) {
            engine::GameObject* point = Child(root, "RespawnPoint");
            point->transform().SetLocalPosition(layout.respawnAt);
            map->_respawnList.push_back(&point->transform());
        }
        map->winLine = &Child(root, "winLine")->transform();
        map->winLine->SetLocalPosition({0, 0, 60});
        // The fixture keeps a share of each template, so it stays alive for the whole test, also
        // when the level is rebuilt.
        maps_.push_back(prefab);
        return prefab;
    }

    // Builds the scene on `layout` and runs the first frame (Game enters Home and builds the level).
    Character* StartOn(const TestMap& layout = {}) {
        auto mapTemplate = MakeMap(layout);
        std::vector<engine::GameObject*> roots;
        // Makes an inactive root and remembers it; the loop near the end activates the roots in
        // creation order, Game first. Until then components can be added and linked without
        // running, which matters because some of them point at objects made later, such as Game at
        // its menu.
        auto root = [&](const std::string& name) {
            engine::GameObject* go = engine::GameObject::Create(name);
            go->SetActive(false);
            roots.push_back(go);
            return go;
        };
        engine::GameObject* gameGo = root("Game");
        game = gameGo->AddComponent<Game>();
        pan = gameGo->AddComponent<PanController>();
        data = root("DataManager")->AddComponent<DataManager>();
        resources = root("ResourcesManager")->AddComponent<ResourcesManager>();
        // With a single entry the level build has no other map to pick.
        resources->mapList = {MapList(mapTemplate, layout.isCop)};
        engine::GameObject* playerGo = root("Player");
        player = playerGo->AddComponent<Player>();
        engine::GameObject* charGo = Child(*playerGo, "Character");
        body = charGo->AddComponent<engine::Rigidbody>();
        // Physics may push the body but not turn it, so collisions cannot tip the capsule over.
        body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
        auto* capsule = charGo->AddComponent<engine::CapsuleCollider>();
        // With centre 0.9 and height 1.8 the capsule runs from 0 to 1.8, so the character's origin
        // lies at its feet. The floor's top is at y = 0, so the default start stands right on it.
        capsule->SetCenter({0, 0.9f, 0});
        capsule->SetHeight(1.8f);
        capsule->SetRadius(0.35f);
        charGo->AddComponent<CharacterStat>();
        glider = charGo->AddComponent<FlyingBehaviour>();
        climb = charGo->AddComponent<ClimbBehaviour>();
        drive = charGo->AddComponent<DriveBehaviour>();
        obstacle = charGo->AddComponent<ObstacleCollision>();
        ragdoll = charGo->AddComponent<RagdollBehaviour>();
        engine::GameObject* avatar = Child(*charGo, "Avatar");
        engine::AvatarBuilder::AddRig(avatar->transform());
        ragdoll->toDeactivate = avatar;
        ragdoll->ragdoll = engine::AvatarBuilder::BuildRagdoll(engine::AvatarDesc{}, &charGo->transform());
        animator = avatar->AddComponent<engine::Animator>();
        animator->SetController(engine::Resources::Load<engine::AnimatorController>("Animators/Player"));
        player->controlAvatar = avatar;
        engine::GameObject* feet = Child(*charGo, "checkFall");
        engine::GameObject* windGo = Child(*charGo, "Wind");
        wind = windGo->AddComponent<engine::ParticleSystem>();
        // Emits nothing over time by itself, so a test that finds a higher rate knows that game
        // code raised it.
        wind->rateOverTime = 0.f;
        engine::GameObject* dashGo = Child(*charGo, "DashEffect");
        dash = dashGo->AddComponent<DashEffect>();
        helmet = Child(*charGo, "Helmet");
        rollers = Child(*charGo, "Rollers");
        copSet = Child(*charGo, "CopSet");
        spikes = Child(*charGo, "BatSpikes");
        character = charGo->AddComponent<Character>();
        character->checkFall = &feet->transform();
        character->wind = wind;
        character->_dashEffect = dash;
        character->helmetSet = helmet;
        character->rollerSet = rollers;
        character->copSet = copSet;
        character->batSpikes = spikes;
        player->character = character;
        engine::GameObject* camGo = root("Cam");
        cam = camGo->AddComponent<Cam>();
        engine::GameObject* menus = root("Menus");
        menuGame = Child(*menus, "MenuGame")->AddComponent<MenuGame>();
        menuGame->comboMeter = Child(menuGame->gameObject(), "ComboMeter")->AddComponent<ComboMeter>();
        menuGame->killCounter = Child(menuGame->gameObject(), "KillCounter")->AddComponent<KillCounter>();
        rescue = Child(menuGame->gameObject(), "UIRescue")->AddComponent<UIRescue>();
        // Hidden through its own flag, so activating the Menus root below does not show it.
        rescue->gameObject().SetActive(false);
        menuGame->uIRescue = rescue;
        game->menuGame = menuGame;
        for (engine::GameObject* go : roots)
            go->SetActive(true);
        counter_ = engine::GameObject::Create("StepCounter")->AddComponent<StepCounter>();
        Step(2);
        return character;
    }

    // Enters Playing and runs one frame (the bonuses apply on the next frame).
    void Play() {
        game->SetState(Game::States::Playing);
        Step(2);
    }

    // Runs whole physics steps: frames until `steps` more fixed steps ran.
    // Fails instead of spinning when time stands still (a pause holds the time scale at 0).
    void FixedSteps(int steps) {
        // The frame limit grows with the request: 10 steps allow 1100 frames before the test
        // fails. Zero or fewer steps return at once. The count is looked at between frames, so a
        // frame that holds several physics steps can carry it past the target.
        const int target = counter_->steps + steps;
        for (int frames = 0; counter_->steps < target; ++frames) {
            if (frames > 100 * steps + 100) {
                ADD_FAILURE() << "no physics step runs: the time scale is " << engine::Time::TimeScale();
                return;
            }
            Step();
        }
    }

    Vector3 Position() const { return character->transform().position(); }

    // Game time since the engine started.
    static double GameTime() { return engine::Time::TimeSinceStartPrecise(); }

    // Runs frames until `seconds` more of game time passed (at most 2000 frames).
    void AdvanceGameTime(double seconds) {
        // Stops after the first frame that reaches the end time, so it can overshoot by part of a
        // frame. If the clock stands still it returns after 2000 frames without failing the test,
        // unlike FixedSteps.
        const double end = GameTime() + seconds;
        for (int i = 0; i < 2000 && GameTime() < end; ++i)
            Step();
    }

    // A box at `center` (world) of `size`, tagged, on the default layer: a trigger or solid.
    static engine::GameObject* Thing(const std::string& name, const std::string& tag, const Vector3& center,
                                     const Vector3& size, bool trigger) {
        // Unlike Box, this makes an object of its own outside the map template, so it can be
        // placed in the middle of a run. An empty tag leaves the default one.
        engine::GameObject* go = engine::GameObject::Create(name);
        if (!tag.empty())
            go->SetTag(tag);
        go->transform().SetPosition(center);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return go;
    }

    // Plain pointers into the scene, filled by StartOn and not owned here. One whose object gets
    // destroyed during a test must not be used afterwards.
    Game* game = nullptr;
    PanController* pan = nullptr;
    DataManager* data = nullptr;
    ResourcesManager* resources = nullptr;
    Player* player = nullptr;
    Character* character = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::Animator* animator = nullptr;
    engine::ParticleSystem* wind = nullptr;
    DashEffect* dash = nullptr;
    engine::GameObject* helmet = nullptr;
    engine::GameObject* rollers = nullptr;
    engine::GameObject* copSet = nullptr;
    engine::GameObject* spikes = nullptr;
    Cam* cam = nullptr;
    MenuGame* menuGame = nullptr;
    FlyingBehaviour* glider = nullptr;
    ClimbBehaviour* climb = nullptr;
    DriveBehaviour* drive = nullptr;
    ObstacleCollision* obstacle = nullptr;
    RagdollBehaviour* ragdoll = nullptr;
    UIRescue* rescue = nullptr;

private:
    std::vector<std::shared_ptr<engine::Prefab>> maps_;
    StepCounter* counter_ = nullptr;
};

} // namespace player_test
