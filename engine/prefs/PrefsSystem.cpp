#include "engine/prefs/PrefsSystem.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/prefs/PreferencesStore.h"

namespace engine {

PrefsSystem::PrefsSystem(std::unique_ptr<PreferencesStore> store) : store_(std::move(store)) {}

PrefsSystem::~PrefsSystem() = default;

void PrefsSystem::EndFrame() {
    // The pause callbacks have run by the end of the frame, so their writes go out too.
    const bool paused = Application::IsPaused();
    if (paused && !wasPaused_)
        store_->Save();
    wasPaused_ = paused;
    store_->Tick(Time::RealtimeSinceStartup());
}

void PrefsSystem::Shutdown() {
    store_->Save();
}

} // namespace engine
