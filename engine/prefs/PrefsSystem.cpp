/*
 * Passes the engine's frame, pause and shutdown events to the store it owns, which is used without
 * a check and so must not be null.
 */
#include "engine/prefs/PrefsSystem.h"

#include "engine/core/Time.h"
#include "engine/prefs/PreferencesStore.h"

namespace engine {

PrefsSystem::PrefsSystem(std::unique_ptr<PreferencesStore> store) : store_(std::move(store)) {}

PrefsSystem::~PrefsSystem() = default;

void PrefsSystem::EndFrame() {
    store_->Tick(Time::RealtimeSinceStartup());
}

void PrefsSystem::ApplicationPause(bool paused) {
    if (paused)
        store_->Save();
}

void PrefsSystem::Shutdown() {
    store_->Save();
}

} // namespace engine
