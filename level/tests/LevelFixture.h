#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "player/tests/PlayerFixture.h"

#include <string>
#include <string_view>

namespace level_test {

using namespace Karvex;
using engine::Vector3;
using player_test::TestMap;

// The player's game scene of the player tests (Game, map with a flat "Ground" floor, the
// character), plus small builders for the objects the level elements act on.
class LevelTest : public player_test::PlayerTest {
protected:
    // A root object at `at`.
    static engine::GameObject* Make(const std::string& name, const Vector3& at = Vector3::Zero()) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform().SetPosition(at);
        return go;
    }
    // A trigger box of `size` at `at`.
    static engine::GameObject* Trigger(const std::string& name, const Vector3& at, const Vector3& size) {
        engine::GameObject* go = Make(name, at);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(true);
        return go;
    }
    // Error entries of the log that contain `what`.
    size_t Errors(std::string_view what) {
        size_t n = 0;
        for (const engine::LogEntry& e : log().entries())
            n += e.level == engine::LogLevel::Error && e.message.find(what) != std::string::npos ? 1 : 0;
        return n;
    }
    // A dynamic ball tagged `tag` (a runner stand-in) at `at`.
    static engine::GameObject* Runner(const std::string& name, const std::string& tag, const Vector3& at) {
        engine::GameObject* go = Make(name, at);
        go->SetTag(tag);
        go->AddComponent<engine::SphereCollider>()->SetRadius(0.4f);
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        return go;
    }
};

} // namespace level_test
