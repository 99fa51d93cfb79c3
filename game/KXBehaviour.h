#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Script.h"

#include <functional>

namespace engine {
class TypeRegistry;
}

namespace Karvex {

class Game;
class DataManager;
class ResourcesManager;
class Player;
class Cam;
namespace Corevane {
class KXManager;
}

// Base of the game's components: the five scene services, delayed callbacks and screen scaling.
//
// Rules:
// - The five service references are class-wide and only written by the waking step. A reference
//   whose component was destroyed (after a scene load) reads as missing and is filled again.
// - The waking step walks the active scene's roots in order, depth first, inactive objects
//   included, and stops after the first root at which all five are set. Subclasses that override
//   Awake call KXBehaviour::Awake first unless they deliberately skip the walk.
// - InvokeCallback is a routine: it fires on a later frame (a delay of 0 is the next frame), and
//   is dropped when the object is deactivated or destroyed first.
// - OnDestroyNotQuitting runs on destruction except while the application quits.
class KXBehaviour : public engine::Script {
public:
    // The scene's game flow.
    static inline engine::Ref<Game> GAME;
    // The save data.
    static inline engine::Ref<DataManager> DATAMANAGER;
    // The template table and map list.
    static inline engine::Ref<ResourcesManager> RESOURCESMANAGER;
    // The player's object.
    static inline engine::Ref<Player> PLAYER;
    // The gameplay camera.
    static inline engine::Ref<Cam> CAM;

    // Set once the application reported that it quits.
    bool isQuitting = false;

    // Accessors of the references above.
    Game* game() const;
    DataManager* dataManager() const;
    ResourcesManager* resourcesManager() const;
    Player* player() const;
    Cam* cam() const;
    // The SDK registry (nullptr before it woke).
    Corevane::KXManager* kxManager() const;

    // Calls `action` once after `delay` seconds of game time (real time with `unscaleTIme`).
    void InvokeCallback(float delay, std::function<void()> action, bool unscaleTIme = false);
    // Screen width over the UI's reference width (1248).
    static float ScreenScaleW();
    // Screen height over the UI's reference height (2688).
    static float ScreenScaleH();
    // True when none of the five references is missing.
    static bool IsInit();
    // Fills the missing references from the active scene (the waking step's walk).
    static void FillReferences();

    // Waking step: fills the references unless all are set.
    void Awake() override;
    // Application-quit step: sets isQuitting.
    void OnApplicationQuit() override;
    // Destruction step: OnDestroyNotQuitting unless quitting.
    void OnDestroy() override;
    // Clean-up that must not run during shutdown.
    virtual void OnDestroyNotQuitting() {}

protected:
    KXBehaviour() = default;
};

} // namespace Karvex
