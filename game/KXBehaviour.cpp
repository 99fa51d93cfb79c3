/*
 * Gives game behaviours shared access to five central scene objects, plus delayed callbacks,
 * screen scale factors and a destroy hook that is skipped on quit. The first Awake that finds a
 * reference missing searches the scene's roots, and the accessors then return what was found.
 */
#include "game/KXBehaviour.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Screen.h"
#include "game/DataManager.h"
#include "game/Game.h"
#include "game/ResourcesManager.h"
#include "player/Cam.h"
#include "player/Player.h"
#include "sdk/core/KXManager.h"

namespace Karvex {

namespace {

// The action is taken by value so that it lives in the coroutine's frame; a reference would dangle
// once InvokeCallback returns.
engine::Routine CallbackAfter(float delay, std::function<void()> action, bool unscaled) {
    if (unscaled)
        co_await engine::WaitForSecondsRealtime(delay);
    else
        co_await engine::WaitForSeconds(delay);
    action();
}

// A reference already set is kept, so the first match in root order wins.
template <class T> void FillFrom(engine::Ref<T>& ref, const engine::GameObject& root) {
    if (!ref)
        ref = root.GetComponentInChildren<T>(true);
}

} // namespace

Game* KXBehaviour::game() const {
    return GAME.Get();
}

DataManager* KXBehaviour::dataManager() const {
    return DATAMANAGER.Get();
}

ResourcesManager* KXBehaviour::resourcesManager() const {
    return RESOURCESMANAGER.Get();
}

Player* KXBehaviour::player() const {
    return PLAYER.Get();
}

Cam* KXBehaviour::cam() const {
    return CAM.Get();
}

Corevane::KXManager* KXBehaviour::kxManager() const {
    return Corevane::KXManager::instance.Get();
}

// An empty action is dropped silently, an inactive object's with a warning.
void KXBehaviour::InvokeCallback(float delay, std::function<void()> action, bool unscaleTIme) {
    if (!action)
        return;
    if (!gameObject().activeInHierarchy()) {
        engine::Log::Warning("[Game] InvokeCallback on the inactive object \"" + gameObject().name() +
                                 "\": the callback is dropped",
                             this);
        return;
    }
    StartRoutine(CallbackAfter(delay, std::move(action), unscaleTIme));
}

float KXBehaviour::ScreenScaleW() {
    // Both sides are cast first, since integer division would turn a ratio of 1.5 into 1.
    return static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::kDefaultWidth);
}

float KXBehaviour::ScreenScaleH() {
    return static_cast<float>(engine::Screen::height()) / static_cast<float>(engine::Screen::kDefaultHeight);
}

bool KXBehaviour::IsInit() {
    return GAME && DATAMANAGER && RESOURCESMANAGER && PLAYER && CAM;
}

void KXBehaviour::FillReferences() {
    if (IsInit())
        return;
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
        FillFrom(GAME, *root);
        FillFrom(DATAMANAGER, *root);
        FillFrom(RESOURCESMANAGER, *root);
        FillFrom(PLAYER, *root);
        FillFrom(CAM, *root);
        if (IsInit())
            return;
    }
}

// An override that skips this base call leaves the search to some other behaviour's Awake.
void KXBehaviour::Awake() {
    FillReferences();
}

void KXBehaviour::OnApplicationQuit() {
    isQuitting = true;
}

// Either quit flag suppresses the hook, so subclasses should put cleanup that needs a living scene
// in OnDestroyNotQuitting.
void KXBehaviour::OnDestroy() {
    if (!isQuitting && !engine::Application::IsQuitting())
        OnDestroyNotQuitting();
}

} // namespace Karvex
