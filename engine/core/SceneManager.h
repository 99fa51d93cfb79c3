#pragma once

#include "engine/core/Event.h"

#include <functional>
#include <string>

namespace engine {

class Scene;

// Fills `into` with the named scene's objects; returns false (after logging why) when it cannot.
using SceneLoader = std::function<bool(const std::string& name, Scene& into)>;

// Scene access of the current engine. A load replaces the active scene at the end of the frame:
// the old scene's objects are destroyed (the kept-across-loads set stays), the loader fills the
// new scene, all its wakes run, then `sceneLoaded` is raised; starts follow on the next start
// phase. A failed load logs an error and keeps the current scene.
class SceneManager {
public:
    // The active scene (an empty "Untitled" scene before any load).
    static Scene& GetActiveScene();
    // Requests loading `name` at the end of the frame (the last request wins).
    static void LoadScene(const std::string& name);
    // Loads `name` now; the engine uses it at boot. Returns false when the loader failed.
    static bool LoadSceneNow(const std::string& name);
    // Installs the loader (engine/assets does); without one every load fails.
    static void SetSceneLoader(SceneLoader loader);
    // Raised after a scene loaded and its objects woke.
    static Event<Scene&>& sceneLoaded();
    // The set kept across scene loads.
    static Scene& DontDestroyOnLoadScene();
    // The holder of object templates (prefabs); its objects run no callbacks.
    static Scene& TemplateHolder();
};

} // namespace engine
