#include "sdk/core/BaseManager.h"

#include "engine/core/Application.h"
#include "sdk/core/KXManager.h"

namespace Karvex::Corevane {

engine::Ref<KXManager> BaseManager::KXMANAGER;

KXManager* BaseManager::kxManager() {
    return KXMANAGER.Get();
}

void BaseManager::SetKxManager(KXManager* manager) {
    KXMANAGER = manager;
}

void BaseManager::OnApplicationQuit() {
    isQuitting = true;
}

void BaseManager::OnDestroy() {
    // Objects that never got the quit callback (inactive ones) still die as part of the quit.
    if (!isQuitting && !engine::Application::IsQuitting())
        OnDestroyNotQuitting();
}

} // namespace Karvex::Corevane
