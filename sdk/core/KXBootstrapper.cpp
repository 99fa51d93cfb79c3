/*
 * Adds a start-up hook that builds the SDK's manager object from its template and keeps it across
 * scene loads.
 */
#include "sdk/core/KXBootstrapper.h"

#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectOps.h"
#include "sdk/core/KXManager.h"

namespace Karvex::Corevane {

void KXBootstrapper::Install(engine::Engine& engine) {
    engine.AddStartupHook(&KXBootstrapper::OnStartup);
}

void KXBootstrapper::OnStartup() {
    if (KXManager::instance)
        return;
    auto prefab = engine::Resources::Load<engine::Prefab>("KXManager");
    // Without a usable template, start-up goes on with no manager, one reason why callers check
    // the registry for null.
    if (!prefab || !prefab->root())
        return;
    // A handle: the copy may have destroyed itself while waking.
    engine::Ref<engine::GameObject> manager(engine::Instantiate(*prefab->root()));
    if (manager)
        engine::DontDestroyOnLoad(manager.Get());
}

} // namespace Karvex::Corevane
