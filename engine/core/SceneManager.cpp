/*
 * Static front to the current engine's world: each call looks the world up anew and reads or sets
 * its fields, so no state is kept here.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/detail/World.h"

#include <stdexcept>

namespace engine {

namespace {
// Turns a missing world into an exception, so the callers below can use the result without a
// check.
detail::World& RequireWorld() {
    auto* w = detail::CurrentWorld();
    if (w == nullptr)
        throw std::logic_error("SceneManager used without an engine");
    return *w;
}
} // namespace

Scene& SceneManager::GetActiveScene() {
    return *RequireWorld().activeScene;
}

void SceneManager::LoadScene(const std::string& name) {
    auto& w = RequireWorld();
    // Just records the request; a second call before it is served overwrites the name.
    w.pendingLoad = name;
    w.hasPendingLoad = true;
}

bool SceneManager::LoadSceneNow(const std::string& name) {
    return RequireWorld().LoadSceneNow(name);
}

void SceneManager::SetSceneLoader(SceneLoader loader) {
    RequireWorld().loader = std::move(loader);
}

Event<Scene&>& SceneManager::sceneLoaded() {
    return RequireWorld().sceneLoaded;
}

Scene& SceneManager::DontDestroyOnLoadScene() {
    return *RequireWorld().persistentScene;
}

Scene& SceneManager::TemplateHolder() {
    return *RequireWorld().templateScene;
}

} // namespace engine
