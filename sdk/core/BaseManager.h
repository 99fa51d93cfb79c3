#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Script.h"

namespace Karvex::Corevane {

class KXManager;

// Base of the SDK's services: reaches the registry, and tells destruction at quit from
// destruction during the run.
class BaseManager : public engine::Script {
public:
    // The registry; the same object as KXManager::instance, set when it wakes.
    static engine::Ref<KXManager> KXMANAGER;

    // The registry (nullptr before it woke or once it is gone).
    static KXManager* kxManager();
    // Replaces the registry reference.
    static void SetKxManager(KXManager* manager);

    // Set when the application quits.
    bool isQuitting = false;

    // Marks the manager as quitting.
    void OnApplicationQuit() override;
    // Runs OnDestroyNotQuitting unless the application is quitting.
    void OnDestroy() override;
    // Clean-up that only makes sense while the application goes on (empty here).
    virtual void OnDestroyNotQuitting() {}

protected:
    BaseManager() = default;
};

} // namespace Karvex::Corevane
